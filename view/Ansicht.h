#pragma once

#include "store/Dateistand.h"
#include "view/GrosseSeiten.h"
#include "view/Namensverzeichnis.h"
#include "view/Speichervorrat.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One entry of the program-name list: which record. Its name is the record's (Ansicht::nameVon):
// four bytes an entry, for lists of millions.
struct Listenposten {
    std::uint32_t index; // the record's position in the file
};

// A program node of the category tree: the record it stands for, under the record's name.
struct Programmknoten {
    std::uint32_t index; // the record's position in the file
};

// A top-level node of the category tree with its programs.
struct Kategorieknoten {
    std::uint32_t kategorie; // in Ansicht::kategorien
    GrossesFeld<Programmknoten> programme;
};

// What a view rebuild produces from one pass over the catalogue: the sorted program-name
// list, the category selector's items and the category tree.
class Ansicht {
public:
    // The selector's item that stands for every category; it never gets a tree node.
    static inline const QString Alles = QStringLiteral("Alles");
    static constexpr std::uint32_t AllesId = 0;

    // With `vorrat`, the large arrays come from it and go back to it when the view is dropped.
    explicit Ansicht(std::shared_ptr<Speichervorrat> speicher = {});

    // The rebuilds' memory, the view's as well: first, so that it outlives the arrays below.
    std::shared_ptr<Speichervorrat> vorrat;
    Namensverzeichnis namen;
    Namensverzeichnis kategorien; // id 0 is "Alles"
    GrossesFeld<Listenposten> liste;
    std::vector<Kategorieknoten> baum;
    // Per record of the file, its name's id (any for a marked record): what list and tree show.
    GrossesFeld<std::uint32_t> satzNamen;
    std::vector<std::uint32_t> auswahl; // the selector's items as category ids, in their order
    std::vector<long long> knotenZeile; // category id -> its row in `baum`, -1 for none
    bool baumSortiert = false;          // also: the rebuild read the whole file
    bool alles = false;                 // the list shows every live record ("Alles", no search)
    // The file the view was read from: a command that writes by record index checks it first.
    // The view reads all of it, its whole records and the fragment after them (`stand.groesse`
    // is the file's size, fragment included), so that any write elsewhere since, an append over
    // the fragment too, moves the stand away from it.
    Dateistand stand;
    // The bytes after the last whole record (a torn end, shorter than a record), as read.
    std::string fragment;
    // `stand` when the rebuild read every record and found the file a catalogue (see
    // Katalogerkennung), else empty: a write into the file unchanged since need not check again.
    Dateistand alsKatalogGeprueft;
    // The list ranks of the names (by name id) as a rebuild from the file would give them, and
    // the file's stand they belong to: a new choice of category or search over the file
    // unchanged since takes its list from these (see Auswahlwechsel). An in-place update keeps
    // them the file's (see Rangnachtrag) and moves both stands on (standNachtragen).
    GrossesFeld<std::uint32_t> listenRang;
    std::optional<Dateistand> raengeStand;
    // One name per list rank, kept with the ranks (see Rangnachtrag).
    GrossesFeld<std::uint32_t> rangVertreter;

    std::size_t anzahlSaetze() const { return liste.size(); }
    // The selector's items, "Alles" included: a category stays in `kategorien` when its last
    // record goes, but leaves the selector.
    std::size_t anzahlKategorien() const { return auswahl.size(); }
    std::size_t anzahlKnoten() const;

    QString eintrag(std::size_t zeile) const;
    QString name(std::size_t zeile) const { return namen.text(nameVon(liste[zeile].index)); }
    std::uint32_t nameVon(std::uint32_t index) const { return satzNamen[index]; }
    // Record `index` holds name `name` now; a record beyond the last ones known grows them, with
    // room ahead.
    void nameSetzen(std::uint32_t index, std::uint32_t name);
    QStringList auswahlTexte() const;

    // The row that shows record `index`, or -1.
    long long zeileVonSatz(std::uint64_t index) const;

    // Where the rebuild would place an entry, given every other one: the first row, node or
    // item that does not come before it.
    std::size_t listenPlatz(std::uint32_t name, std::uint32_t index) const;
    std::size_t programmPlatz(std::size_t knoten, std::uint32_t name, std::uint32_t index) const;
    std::size_t knotenPlatz(std::uint32_t kategorie) const;
    std::size_t auswahlPlatz(std::uint32_t kategorie) const;
    // A tree node for `kategorie` without programs, its room from the view's pool.
    Kategorieknoten knoten(std::uint32_t kategorie) const;
    // Room for an array of `n` entries that grow one at a time: some ahead, an eighth more, so
    // that the first records stored after a rebuild move no array to new memory.
    static std::size_t mitVorlauf(std::size_t n) { return n + n / 8 + 16; }
    // The file stands at `nachher` after a change this view took in place, names and their
    // ranks included: the ranks go along when they were the file's before.
    void standNachtragen(const Dateistand &nachher);
    // Recounts `knotenZeile` from the tree.
    void knotenZeilenZaehlen();

    // Orders record indexes as their decimal texts order: entries of one name sort by their
    // keys as text, as a sorted list of the entry strings does (~~~10 before ~~~2).
    static std::uint64_t schluesselTextRang(std::uint32_t index);
};
