/*
 * Lists the records of a catalogue that pass a selection, sorted, as lines of name, category and
 * index, with a limited number of entries in memory. KatalogListe::schreiben() reads the catalogue
 * in blocks and collects entries in a Laufpuffer; each time that is full, its sorted entries go to
 * a Laufdatei as one run. If no run was written, the buffer is printed directly. Otherwise
 * mischen() merges the runs, each through its own Laufleser, in several passes if there are many,
 * and the last merge prints. The sort in memory and the merge must agree on the order, or the
 * merged list would not be sorted.
 */
#include "cli/KatalogListe.h"

#include "cli/Ausgabe.h"
#include "cli/Textumsetzung.h"
#include "store/DateiFehler.h"
#include "store/Dateisystem.h"
#include "store/KatalogDatei.h"
#include "view/Ansicht.h"
#include "view/Kollation.h"
#include "view/Namensverzeichnis.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Whole records only, as many as fit in 1 MiB, so that no record is split between two blocks.
constexpr std::size_t BlockSaetze = (1u << 20) / SatzGroesse;

// A length byte above the field's capacity counts as the capacity, so the view does not run on
// into the next field.
std::string_view feld(const char *satz, std::size_t stelle, std::size_t kapazitaet)
{
    const auto laenge = static_cast<unsigned char>(satz[stelle]);
    return {satz + stelle + 1, laenge > kapazitaet ? kapazitaet : laenge};
}

// An entry as it lies in a run: the record index (4 bytes), then name and category, each a
// length byte and its file bytes.
constexpr std::size_t HoechstensEintrag = 4 + 1 + 255 + 1 + 255;

// The views point into the buffer the entry was read from and hold only until that is refilled,
// moved or cleared.
struct Eintrag {
    std::uint32_t index = 0;
    std::string_view name;
    std::string_view kategorie;
};

// Each length must fit in one byte, as those from feld() do. Name "Ab" and category "X" take 4 + 1
// + 2 + 1 + 1 = 9 bytes, the length eintragLesen() returns for them.
void eintragAnhaengen(std::uint32_t index, std::string_view name, std::string_view kategorie, std::string &ziel)
{
    char kopf[4];
    std::memcpy(kopf, &index, 4);
    ziel.append(kopf, 4);
    ziel.push_back(static_cast<char>(name.size()));
    ziel.append(name);
    ziel.push_back(static_cast<char>(kategorie.size()));
    ziel.append(kategorie);
}

// The entry at `p`; its length.
std::size_t eintragLesen(const char *p, Eintrag &e)
{
    std::memcpy(&e.index, p, 4);
    const auto n = static_cast<unsigned char>(p[4]);
    e.name = std::string_view(p + 5, n);
    const auto k = static_cast<unsigned char>(p[5 + n]);
    e.kategorie = std::string_view(p + 6 + n, k);
    return 6 + n + k;
}

void zeileAnhaengen(const Eintrag &e, std::string &ziel)
{
    Textumsetzung::alsUtf8(e.name, ziel);
    ziel.push_back('\t');
    Textumsetzung::alsUtf8(e.kategorie, ziel);
    ziel.push_back('\t');
    char zahl[12];
    ziel.append(zahl, static_cast<std::size_t>(std::to_chars(zahl, zahl + sizeof zahl, e.index).ptr - zahl));
    ziel.push_back('\n');
}

[[noreturn]] void laufFehler(const DateiFehler &f)
{
    throw Fehler(QStringLiteral("Zwischendatei der Liste in %1: %2").arg(Ausgabe::zwischenOrdner(), f.text()));
}

void pruefen(long long rc)
{
    // Stands before the general case: -ENOSPC and -EDQUOT are negative too, but are to be told as
    // lack of space.
    if (rc == Dateisystem::KeinPlatz || rc == -ENOSPC || rc == -EDQUOT)
        laufFehler(DateiFehler::ausNummer(DateiFehler::ZuWenigSpeicher));
    if (rc < 0)
        laufFehler(DateiFehler::ausSystemfehler(static_cast<int>(-rc), QString()));
}

// A file without a name that holds runs back to back; closed with its object.
class Laufdatei {
public:
    struct Lauf {
        std::int64_t anfang;
        std::int64_t laenge;
    };

    Laufdatei() = default;
    // The source is left with -1, so the descriptor is closed by one object only.
    Laufdatei(Laufdatei &&a) noexcept : m_fd(std::exchange(a.m_fd, -1)), m_ende(a.m_ende) {}
    Laufdatei &operator=(Laufdatei &&a) noexcept
    {
        // The former file passes to `a` and is closed with it; in a merge pass that is the file
        // just read.
        std::swap(m_fd, a.m_fd);
        std::swap(m_ende, a.m_ende);
        return *this;
    }
    Laufdatei(const Laufdatei &) = delete;
    Laufdatei &operator=(const Laufdatei &) = delete;
    ~Laufdatei()
    {
        if (m_fd >= 0)
            Dateisystem::aktuell().schliessen(m_fd);
    }

    int fd() const { return m_fd; }
    // Appends `text` at the end of the file.
    void schreiben(const std::string &text)
    {
        Dateisystem &fs = Dateisystem::aktuell();
        // Created by the first write, so a list that never fills the buffer needs no temporary
        // file.
        if (m_fd < 0) {
            const int fd = fs.unbenanntErzeugen(Ausgabe::zwischenOrdner());
            pruefen(fd);
            m_fd = fd;
        }
        pruefen(fs.suchen(m_fd, m_ende));
        std::size_t geschrieben = 0;
        pruefen(fs.allesSchreiben(m_fd, text.data(), text.size(), geschrieben));
        m_ende += static_cast<std::int64_t>(text.size());
    }
    std::int64_t ende() const { return m_ende; }

private:
    int m_fd = -1;
    std::int64_t m_ende = 0;
};

// One run being read: its entries one at a time, through a buffer of its own.
class Laufleser {
public:
    static constexpr std::size_t Puffer = 1u << 16;

    Laufleser(int fd, Laufdatei::Lauf lauf) : m_fd(fd), m_naechstes(lauf.anfang), m_rest(lauf.laenge)
    {
        m_puffer = std::make_unique<char[]>(Puffer);
        // Reads the first entry at once: eintrag() can be used right away unless amEnde() holds.
        weiter();
    }
    bool amEnde() const { return m_ende; }
    const Eintrag &eintrag() const { return m_eintrag; }
    void weiter()
    {
        if (m_ende)
            return;
        // Refills when fewer bytes are left than the longest entry takes (516), so that no entry
        // is cut off at the buffer's end. Once m_rest is 0, what is left consists of whole
        // entries.
        if (m_bis - m_an < HoechstensEintrag && m_rest > 0)
            fuellen();
        if (m_an == m_bis) {
            m_ende = true;
            return;
        }
        m_an += eintragLesen(m_puffer.get() + m_an, m_eintrag);
    }

private:
    void fuellen()
    {
        Dateisystem &fs = Dateisystem::aktuell();
        std::memmove(m_puffer.get(), m_puffer.get() + m_an, m_bis - m_an);
        m_bis -= m_an;
        m_an = 0;
        while (m_rest > 0 && m_bis < Puffer) {
            // The readers of a merge share one descriptor and its position, so each must go to its
            // own place before it reads.
            pruefen(fs.suchen(m_fd, m_naechstes));
            const std::size_t wunsch = std::min<std::size_t>(Puffer - m_bis, static_cast<std::size_t>(m_rest));
            const long long n = fs.lesen(m_fd, m_puffer.get() + m_bis, wunsch);
            pruefen(n);
            if (n == 0)
                laufFehler(DateiFehler::ausNummer(DateiFehler::LesenHinterEnde));
            m_bis += static_cast<std::size_t>(n);
            m_naechstes += n;
            m_rest -= n;
        }
    }

    int m_fd;
    std::int64_t m_naechstes;
    std::int64_t m_rest;
    std::unique_ptr<char[]> m_puffer;
    std::size_t m_an = 0;
    std::size_t m_bis = 0;
    Eintrag m_eintrag;
    bool m_ende = false;
};

// The list's order of two entries, as the view has it: names by the collation, equal names by
// their keys as text.
bool vor(const Eintrag &a, const Eintrag &b)
{
    const int v = Kollation::deutsch().listeVergleichRoh(a.name, b.name);
    return v != 0 ? v < 0 : Ansicht::schluesselTextRang(a.index) < Ansicht::schluesselTextRang(b.index);
}

// Merges `laeufe` of `datei`, handing each entry in order to `tun`.
template <typename Tun>
void mischen(const Laufdatei &datei, const std::vector<Laufdatei::Lauf> &laeufe, Tun &&tun)
{
    std::vector<Laufleser> leser;
    leser.reserve(laeufe.size());
    std::vector<std::size_t> haufen;
    for (const Laufdatei::Lauf &l : laeufe) {
        leser.emplace_back(datei.fd(), l);
        // An empty run stays out of the heap, whose comparison needs a current entry from each
        // run.
        if (!leser.back().amEnde())
            haufen.push_back(leser.size() - 1);
    }
    // A heap of the runs by their next entry, the first on top; a run keeps its place among
    // equal ones, which only entries of one record could be.
    const auto spaeter = [&](std::size_t a, std::size_t b) { return vor(leser[b].eintrag(), leser[a].eintrag()); };
    std::make_heap(haufen.begin(), haufen.end(), spaeter);
    while (!haufen.empty()) {
        // Moves the run with the first entry to the back of `haufen`. Its entry must be used
        // before weiter(), which may overwrite the bytes; then the run goes back in by its next
        // entry. Runs A, D and B give A, B, D.
        std::pop_heap(haufen.begin(), haufen.end(), spaeter);
        Laufleser &l = leser[haufen.back()];
        tun(l.eintrag());
        l.weiter();
        if (l.amEnde())
            haufen.pop_back();
        else
            std::push_heap(haufen.begin(), haufen.end(), spaeter);
    }
}

// The entries of one run in memory, put in the list's order by the view's ranks.
class Laufpuffer {
public:
    void aufnehmen(std::uint32_t index, std::string_view name, std::string_view kategorie)
    {
        // Offsets, not pointers, as m_bytes may move while it grows; at 32 bits they require a run
        // to stay below 4 GiB. m_stellen and m_namen keep one element per entry, in the same
        // order.
        m_stellen.push_back(static_cast<std::uint32_t>(m_bytes.size()));
        m_namen.push_back(m_verzeichnis.aufnehmen(name));
        eintragAnhaengen(index, name, kategorie, m_bytes);
    }
    std::size_t anzahl() const { return m_stellen.size(); }

    // Calls tun(entry) in the list's order, then empties the run.
    template <typename Tun>
    void geordnet(Tun &&tun)
    {
        // The names are ranked once for the whole run, so the sort below compares numbers instead
        // of collating strings.
        const Kollation::Raenge rang = Kollation::deutsch().raenge(m_verzeichnis);
        struct Platz {
            std::uint32_t rang;
            std::uint64_t schluessel;
            std::uint32_t stelle;
        };
        std::vector<Platz> plaetze(m_stellen.size());
        for (std::size_t i = 0; i < m_stellen.size(); ++i) {
            Eintrag e;
            eintragLesen(m_bytes.data() + m_stellen[i], e);
            plaetze[i] = {rang.liste[m_namen[i]], Ansicht::schluesselTextRang(e.index), m_stellen[i]};
        }
        std::sort(plaetze.begin(), plaetze.end(), [](const Platz &a, const Platz &b) {
            return a.rang != b.rang ? a.rang < b.rang : a.schluessel < b.schluessel;
        });
        for (const Platz &p : plaetze) {
            Eintrag e;
            eintragLesen(m_bytes.data() + p.stelle, e);
            // The entry's raw bytes go along, so a run can be written without encoding them again;
            // 6 is the index and the two length bytes.
            tun(e, std::string_view(m_bytes.data() + p.stelle, 6 + e.name.size() + e.kategorie.size()));
        }
        m_stellen.clear();
        m_namen.clear();
        m_bytes.clear();
        m_verzeichnis = Namensverzeichnis();
    }

private:
    std::string m_bytes;
    std::vector<std::uint32_t> m_stellen;
    std::vector<std::uint32_t> m_namen;
    Namensverzeichnis m_verzeichnis;
};

} // namespace

KatalogListe::KatalogListe(const QString &auswahl, bool suche, std::size_t laufSaetze)
    : m_auswahl(auswahl, suche), m_laufSaetze(std::max<std::size_t>(laufSaetze, 1))
{
}

// As the view's rebuild decides it.
bool KatalogListe::trittEin(const char *satz, std::string_view kategorie) const
{
    // Tested first, so a record with this mark stays out whatever the selection, even under
    // `alles` or a search.
    if (kategorie == TSatz::Loeschmarke)
        return false;
    if (m_auswahl.suche)
        return m_auswahl.suche->trifft(satz);
    return m_auswahl.alles || (m_auswahl.kategorieMoeglich && kategorie == m_auswahl.kategorie);
}

// Returns the catalogue's fragmentGroesse(), taken after the last record was read.
std::size_t KatalogListe::schreiben(const QString &pfad, Ausgabe &aus)
{
    std::size_t fragment = 0;
    Laufdatei laeufe;
    std::vector<Laufdatei::Lauf> lauf;
    Laufpuffer puffer;
    std::string text;
    const auto ablegen = [&] {
        // The start must be noted before the first write, since ende() moves with each piece
        // written.
        const std::int64_t anfang = laeufe.ende();
        text.clear();
        puffer.geordnet([&](const Eintrag &, std::string_view roh) {
            text.append(roh);
            if (text.size() >= (1u << 20)) {
                laeufe.schreiben(text);
                text.clear();
            }
        });
        laeufe.schreiben(text);
        lauf.push_back({anfang, laeufe.ende() - anfang});
    };
    {
        KatalogDatei datei = KatalogDatei::oeffnen(pfad, KatalogDatei::Zugriff::Lesen);
        const auto block = std::make_unique<char[]>(BlockSaetze * SatzGroesse);
        std::uint64_t index = 0;
        while (const std::size_t n = datei.saetzeLesen(block.get(), BlockSaetze)) {
            // `index` also counts the records left out, so it remains the record's position in the
            // catalogue.
            for (std::size_t i = 0; i < n; ++i, ++index) {
                const char *satz = block.get() + i * SatzGroesse;
                const std::string_view kategorie
                    = feld(satz, offsetof(TSatz, Kategorie), decltype(TSatz::Kategorie)::Kapazitaet);
                if (!trittEin(satz, kategorie))
                    continue;
                puffer.aufnehmen(static_cast<std::uint32_t>(index),
                                 feld(satz, offsetof(TSatz, ProgrammName), decltype(TSatz::ProgrammName)::Kapazitaet),
                                 kategorie);
                // With m_laufSaetze 1000 and 2500 entries, two runs are written here and the last
                // 500 entries after the loop.
                if (puffer.anzahl() >= m_laufSaetze)
                    ablegen();
            }
        }
        fragment = datei.fragmentGroesse();
        datei.schliessen();
    }
    // Everything is still in memory, or nothing was selected: no merge is needed.
    if (lauf.empty()) {
        puffer.geordnet([&](const Eintrag &e, std::string_view) {
            zeileAnhaengen(e, aus.puffer());
            aus.weiter();
        });
        return fragment;
    }
    // The buffer is empty here if the last entry just filled a run; an empty run is not worth
    // adding.
    if (puffer.anzahl() > 0)
        ablegen();
    // Runs merged into longer ones, into a second file, until few enough are left.
    while (lauf.size() > Faecher) {
        Laufdatei neu;
        std::vector<Laufdatei::Lauf> neuLauf;
        // Each group of up to Faecher neighbouring runs becomes one: 2 * Faecher + 1 runs become
        // three.
        for (std::size_t von = 0; von < lauf.size(); von += Faecher) {
            const std::vector<Laufdatei::Lauf> gruppe(
                lauf.begin() + static_cast<std::ptrdiff_t>(von),
                lauf.begin() + static_cast<std::ptrdiff_t>(std::min(von + Faecher, lauf.size())));
            const std::int64_t anfang = neu.ende();
            text.clear();
            mischen(laeufe, gruppe, [&](const Eintrag &e) {
                eintragAnhaengen(e.index, e.name, e.kategorie, text);
                if (text.size() >= (1u << 20)) {
                    neu.schreiben(text);
                    text.clear();
                }
            });
            // The rest must be out before the length is taken, as ende() counts only what was
            // written.
            neu.schreiben(text);
            neuLauf.push_back({anfang, neu.ende() - anfang});
        }
        // Only now may the old file go: the merges above were still reading from it.
        laeufe = std::move(neu);
        lauf = std::move(neuLauf);
    }
    // The last merge goes straight to the output instead of into another file.
    mischen(laeufe, lauf, [&](const Eintrag &e) {
        zeileAnhaengen(e, aus.puffer());
        aus.weiter();
    });
    return fragment;
}
