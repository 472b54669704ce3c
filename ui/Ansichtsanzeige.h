#pragma once

#include "store/Dateistand.h"
#include "store/Schreibfolge.h"
#include "store/TSatz.h"
#include "view/Ansicht.h"
#include "view/Dateiaenderung.h"
#include "view/Speichervorrat.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class KategorieBaumModell;
class ProgrammListeModell;
class QComboBox;
class QEvent;
class QLabel;
class QListView;
class QObject;
class QTreeView;

// The view the browse controls show, the list of names, the category tree and the category
// selector, with the models behind list and tree. It fills them from a rebuilt view, takes one
// stored record in place, and selects entries on behalf of the window's commands.
class Ansichtsanzeige {
public:
    // The window's controls the view is shown in, named as in the window.
    struct Elemente {
        QListView *ListBoxProgrammName; // the list of names
        QTreeView *Baum;                // the category tree
        QComboBox *ComboBoxKategorie;   // the category selector
        QLabel *PanelOverKategorie;     // the filter panel over the selector: what the view shows
    };

    // The models belong to `eltern`, the window.
    Ansichtsanzeige(const Elemente &elemente, QObject *eltern);

    // The view shown; none after leeren().
    const Ansicht *ansicht() const { return m_ansicht.get(); }
    // The file the view was read from, as it stood then or after the view's last write.
    Dateistand stand() const;
    // The stand at which the view's rebuild found the file a catalogue, empty when it did not.
    Dateistand alsKatalogGeprueft() const;
    // The bytes after the last whole record of the file the view shows (a torn end); empty for
    // none. An append writes over them only while the file still holds exactly these.
    std::string_view fragment() const;
    // The counters of the file line: " [Sätze:3, Kategorien:2]", with a fragment
    // " [Sätze:3, Kategorien:2, Rest: 100 Bytes]".
    QString zaehlerText(std::size_t saetze, std::size_t kategorien) const;
    // True once for each fragment the user has not been told of: the first view of a file
    // that shows it, and again when another one takes its place. The window then tells.
    bool fragmentMelden();
    // Forgets the fragment told of: the next view that shows one tells again (a catalogue opened).
    void fragmentVergessen();
    // True while a command, not the user, changes the list's selection: no record is shown for it.
    bool auswahlDurchProgramm() const { return m_auswahlDurchProgramm; }
    // What the view shows, in words: "Alles", the category, or "Suche: TEXT".
    const QString &sicht() const { return m_sicht; }

    // Reads the view of the catalogue at `pfad` under `auswahl` ("Alles", a category or, with
    // `suche`, a search text) and shows it in list, tree and selector, nothing selected, the
    // selector's text empty. On a failure it shows what was read up to it, and throws.
    void aufbauen(const QString &pfad, const QString &auswahl, bool suche);
    // The same for a category other than "Alles" or a search, as long as the file stands as the
    // view shown was read from it, untouched since: only the list is made anew, from the view
    // (a search reads the records once for its hits), and shown as aufbauen() shows it. False,
    // with nothing changed, when the view cannot take it: then aufbauen(). A failure leaves an
    // empty view under the new choice, as a rebuild that fails at the open, and is thrown.
    bool auswahlWechseln(const QString &pfad, const QString &auswahl, bool suche);
    // A store that found the file as the view last saw it, on a view of the whole file: the
    // view takes the one record in place, ending as a rebuild would (nothing selected in list
    // or tree, the tree closed, the selector's text empty), and knows the file as the store
    // left it. False: the view must be rebuilt.
    bool nachtragen(const Schreibfolge &folge, std::uint64_t index, const TSatz *alt, const TSatz &neu);
    // What nachfuehren() found and did.
    struct Nachgefuehrt {
        Dateiaenderung::Art art = Dateiaenderung::Art::Keine;
        bool angehaengt = false;   // only the new records were read
        std::optional<TSatz> satz; // the shown record, still there with the bytes read, its entry selected
    };
    // Brings the view up to date with the file at `pfad` after a change made elsewhere, under the
    // choice it was built with (the category selector pointing at a chosen category again):
    // after an append only the new records are read, after any other change the view is
    // rebuilt; a vanished file leaves it as it is. The entry of `gezeigt`, the record the editor
    // shows as it was read, stays selected when the file still holds those bytes (see
    // Satzfund), and the list keeps the distance of its top row to it, or else its top row's
    // record. Throws as aufbauen() does.
    Nachgefuehrt nachfuehren(const QString &pfad, const std::optional<TSatz> &gezeigt);
    // Empties list and tree and forgets the view.
    void leeren();
    // The rebuilt selector points at the chosen `kategorie` again (its text stays hidden under
    // the filter panel), so that the next arrow key moves on from there.
    void kategorieZeigen(const QString &kategorie);
    // The selector holds "Alles" alone, nothing chosen, its text empty.
    void kategorienZuruecksetzen();
    // Selects the list's entry in `zeile` and scrolls it into sight, showing no record.
    void eintragWaehlen(std::size_t zeile);
    // The list row of the record the selected tree node names (a program node), if the list
    // shows it.
    std::optional<std::size_t> zeileDesKnotens() const;
    // Selects the entry of the record at `index`, if the list shows it.
    void satzWaehlen(std::uint64_t index);
    // After a store refused because the catalogue changed behind the view and the view was
    // rebuilt: selects the entry of the record that was read as `gelesen` at `index` from the
    // file `vorher`, when the file the rebuilt view was read from still holds it, and returns the
    // record as that file holds it now (its index then being the selected entry's). In the same
    // file the record keeps its index; in a file put in its place (a compaction elsewhere) it is
    // the first record with exactly the bytes read. Nothing is selected when there is none.
    std::optional<TSatz> satzWiederWaehlen(const QString &pfad, std::uint64_t index, const TSatz &gelesen,
                                           const Dateistand &vorher);
    // With nothing selected the first Down selects the first entry (see the definition).
    bool ersterEintragPerTaste(QEvent *ereignis);
    // The record index of the selected entry; a failure without one.
    std::uint64_t gewaehlterSchluessel() const;
    bool eintragGewaehlt() const;

private:
    void uebernehmen(std::shared_ptr<Ansicht> ansicht);
    bool anhaengen(const QString &pfad);

    Elemente m_elemente;
    ProgrammListeModell *m_liste;
    KategorieBaumModell *m_baum;
    // The rebuilds' large arrays, kept from one to the next; the views hold it as well.
    std::shared_ptr<Speichervorrat> m_vorrat = std::make_shared<Speichervorrat>();
    std::shared_ptr<Ansicht> m_ansicht;
    bool m_auswahlDurchProgramm = false;
    // The fragment the user was last told of: in which file, after how many whole records, its bytes.
    std::optional<Dateistand> m_gemeldetIn;
    std::string m_gemeldet;
    QString m_sicht;
    // The choice the view was built with, for the update after a change elsewhere.
    QString m_auswahl;
    bool m_suche = false;
};
