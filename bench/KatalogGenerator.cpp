/*
 * Makes catalogue files of pseudo-random records and checks whether an existing file is such a
 * catalogue. schreiben() and istKatalog() both draw their records from satz(), which fills the
 * fields one after another from m_zufall and the word lists. The sequence of draws is therefore
 * part of the result: a changed list, probability or order of fields gives other records for the
 * same seed. For a check to succeed, the generator has to stand where the writing one stood at its
 * first record, as a newly made one with the same seed does.
 */
#include "bench/KatalogGenerator.h"

#include "store/Zeichensatz.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <unistd.h>

namespace {

// The file's bytes of a list of words, encoded once.
std::vector<std::string> kodiert(std::initializer_list<const char *> woerter)
{
    std::vector<std::string> ergebnis;
    for (const char *w : woerter)
        ergebnis.push_back(Zeichensatz::kodieren(QString::fromUtf8(w)));
    return ergebnis;
}

// The position is the rank used by kategorieSummen(), so the first entries are drawn most often.
// "Sicherheit" has to stay in the list because filterKategorie() names it; as the eleventh of 40
// it gets about 2.4 percent of the category draws.
const std::vector<std::string> &kategorien()
{
    // clang-format off
    static const std::vector<std::string> k = kodiert({
        "Werkzeuge", "Spiele", "Büro", "Grafik", "Internet", "Multimedia", "System", "Programmierung",
        "Lernen", "Datenbanken", "Sicherheit", "Musik", "Video", "Foto", "Textverarbeitung",
        "Tabellenkalkulation", "Finanzen", "Steuern", "Wissenschaft", "Mathematik", "Sprachen",
        "Übersetzung", "Navigation", "Kommunikation", "E-Mail", "Bildschirmschoner", "Schriften",
        "Archivierung", "Brennen", "Netzwerk", "Virenschutz", "Emulatoren", "Kinder", "Hobby", "Kochen",
        "Gesundheit", "Astronomie", "CAD", "Treiber", "Sport",
    });
    // clang-format on
    return k;
}

// Weights falling with the rank, as in a real collection: a few big categories, many small ones.
const std::vector<double> &kategorieSummen()
{
    static const std::vector<double> s = [] {
        std::vector<double> summen;
        double summe = 0;
        // Running sums of the weights: 1, then 1 + 0.574 = 1.574, and so on to about 6.04. Divided
        // by the last sum they rise from about 0.165 to exactly 1.
        for (std::size_t r = 1; r <= kategorien().size(); ++r)
            summen.push_back(summe += 1.0 / std::pow(static_cast<double>(r), 0.8));
        for (double &x : summen)
            x /= summe;
        return summen;
    }();
    return s;
}

// None of these pieces holds "zeit" or "reise", so that the search word stays rare.
const std::vector<std::string> &silben()
{
    // clang-format off
    static const std::vector<std::string> s = kodiert({
        "ko", "ma", "ri", "tex", "pro", "gra", "fix", "zip", "lo", "bau", "zie", "chen", "bü", "ro",
        "fen", "ster", "kalk", "net", "web", "fo", "to", "mal", "sound", "disk", "da", "tei", "spiel",
        "ex", "per", "te", "win", "mo", "nu", "star", "lux", "quick", "tur", "bo", "mega", "soft",
        "ware", "data", "plan", "ord", "ner", "wör", "ter", "buch", "haus", "geld", "stadt", "land",
        "kar", "ten", "schach", "flug", "auto", "ö", "ko", "ä", "ra", "ß", "max", "vi", "sion",
    });
    // clang-format on
    return s;
}

const std::vector<std::string> &zusaetze()
{
    // clang-format off
    static const std::vector<std::string> z = kodiert({
        "Pro", "Plus", "Deluxe", "2000", "XP", "Gold", "Lite", "Studio", "3D", "für Kinder", "32",
        "Home", "Professional", "98", "Version 2", "Suite",
    });
    // clang-format on
    return z;
}

// None of these words holds the search word, so a description contains it only where
// beschreibung() adds it.
const std::vector<std::string> &woerter()
{
    // clang-format off
    static const std::vector<std::string> w = kodiert({
        "Programm", "zum", "Verwalten", "von", "Dateien", "und", "Ordnern", "mit", "vielen", "Funktionen",
        "einfache", "Bedienung", "für", "Anfänger", "Profis", "schnell", "zuverlässig", "kostenlos",
        "Testversion", "läuft", "unter", "benötigt", "Speicher", "Grafikkarte", "Drucker", "Ausgabe",
        "Daten", "Übersicht", "Größe", "Einstellungen", "deutsch", "englisch", "Handbuch", "beiliegend",
        "Heft-CD", "Installation", "Registrierung", "nötig", "Fehler", "behoben", "neue", "Version",
        "Oberfläche", "übersichtlich", "Import", "Export", "Formate", "unterstützt", "Bilder", "Töne",
        "Filme", "Texte", "Tabellen", "Adressen", "Termine", "Notizen", "Spaß", "Familie", "Büro",
        "Schule", "Lizenz", "Schlüssel", "im", "Karton", "ältere", "Rechner", "geeignet", "Maus",
    });
    // clang-format on
    return w;
}

const std::vector<std::string> &betriebssysteme()
{
    // clang-format off
    static const std::vector<std::string> b = kodiert({
        "Windows 10", "Windows 11", "Windows 7", "Windows XP", "Windows 98", "Linux", "macOS 13",
        "MS-DOS 6.22", "Android", "Windows 3.11",
    });
    // clang-format on
    return b;
}

const std::vector<std::string> &quellen()
{
    // clang-format off
    static const std::vector<std::string> q = kodiert({
        "Internet", "Heft-CD 05/2021", "Händler", "Freeware-Sammlung", "Kollege", "Messe", "Versand",
        "Heft-DVD 11/2019", "Hersteller", "Tauschbörse",
    });
    // clang-format on
    return q;
}

const std::vector<std::string> &preise()
{
    // clang-format off
    static const std::vector<std::string> p = kodiert({
        "0,00 €", "19,99 €", "49,00 €", "Freeware", "Shareware", "9,95 €", "129,00 €", "Open Source",
        "29,90 DM", "99,- €",
    });
    // clang-format on
    return p;
}

const std::string &suchWort()
{
    static const std::string w = Zeichensatz::kodieren(KatalogGenerator::suchText());
    return w;
}

// Each step can be reversed modulo 2^64, so two different ids never give the same seed, while
// neighbouring ids give seeds that look unrelated. The unsigned overflow is intended and well
// defined.
std::uint64_t mischen(std::uint64_t x)
{
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// A capital for a-z and the Windows-1252 letters with accents.
char gross(char c)
{
    // Unsigned, since a plain char may be negative above 0x7F. 0xFC (ü) becomes 0xDC (Ü); 0xF7 is
    // the division sign and has no capital, and 0xDF (ß) lies below the range and stays.
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7))
        return static_cast<char>(b - 0x20);
    return c;
}

// The name that belongs to `id`: the same id always gives the same name.
std::string nameVon(std::uint64_t id)
{
    // A generator of its own, seeded from the id, leaves m_zufall untouched. The remainders are
    // taken directly because the standard fixes the output of mt19937_64 but not that of its
    // distributions.
    std::mt19937_64 z(mischen(id));
    std::string name;
    const int worte = 1 + static_cast<int>(z() % 3);
    for (int w = 0; w < worte; ++w) {
        if (w > 0)
            name += ' ';
        const std::size_t anfang = name.size();
        const int teile = 1 + static_cast<int>(z() % 4);
        for (int t = 0; t < teile; ++t)
            name += silben()[z() % silben().size()];
        // One byte is one letter in this encoding, so this also works where a word begins with an
        // umlaut.
        name[anfang] = gross(name[anfang]);
    }
    if (z() % 4 == 0)
        name += ' ' + zusaetze()[z() % zusaetze().size()];
    // A single one-letter piece would be too short: "Ö" becomes "Ötex".
    if (name.size() < 3)
        name += "tex";
    // The cut to 30 bytes can fall right behind a space, which the loop then removes. It ends at
    // the latest at the first letter, which is never a space.
    name.resize(std::min<std::size_t>(name.size(), 30));
    while (name.back() == ' ')
        name.pop_back();
    return name;
}

template <std::size_t N>
void setzen(KurzText<N> &feld, const std::string &roh)
{
    feld.setzenBytes(roh);
}

} // namespace

KatalogGenerator::KatalogGenerator(std::uint64_t saat) : m_zufall(saat) {}

QString KatalogGenerator::filterKategorie()
{
    // Has to be spelled exactly as in kategorien(), or no record would match the filter.
    return QStringLiteral("Sicherheit");
}

QString KatalogGenerator::suchText()
{
    return QStringLiteral("Zeitreise");
}

std::string KatalogGenerator::kategorie()
{
    // The upper 53 bits times 2^-53 give an evenly spread value from 0 to just below 1, each exact
    // in a double.
    const double x = static_cast<double>(m_zufall() >> 11) * 0x1.0p-53;
    const auto &summen = kategorieSummen();
    // Finds the first sum above x: 0.1 lies below 0.165 and gives the first category, 0.2 lies
    // below 0.260 and gives the second. The min() keeps the index inside the list in any case.
    const auto stelle = std::upper_bound(summen.begin(), summen.end(), x) - summen.begin();
    return kategorien()[std::min<std::size_t>(static_cast<std::size_t>(stelle), kategorien().size() - 1)];
}

// The inner draw sets the bound of the outer one, which favours small ids: id 0 is possible under
// each bound, id 2999 only under the largest. Equal ids give equal names, and so the duplicates
// arise.
std::string KatalogGenerator::programmName()
{
    // A third of the records carry one of a few thousand popular names, most often the first
    // ones; the others a name that hardly ever recurs.
    if (chance(0.3))
        return nameVon(zahl(zahl(3000) + 1));
    // The offset keeps these ids clear of the popular ones from 0 to 2999, except for the few
    // draws close to 2^64 that wrap around.
    return nameVon(3000 + m_zufall());
}

std::string KatalogGenerator::beschreibung()
{
    // The target length lies between 20 and 255 bytes, so the descriptions differ widely in size.
    const std::size_t grenze = 20 + zahl(236);
    const bool mitSuchwort = chance(0.01);
    std::string text;
    const int zeilen = 1 + static_cast<int>(zahl(4));
    for (int z = 0; z < zeilen; ++z) {
        std::string zeile;
        const int n = 2 + static_cast<int>(zahl(10));
        for (int w = 0; w < n; ++w)
            zeile += (w ? " " : "") + woerter()[zahl(woerter().size())];
        if (mitSuchwort && z == zeilen - 1)
            zeile += ' ' + suchWort();
        const std::size_t trenner = text.empty() ? 0 : 2;
        // The line break counts as two bytes. The first line is taken whatever its length, so the
        // text is never empty but may exceed a small target.
        if (text.size() + trenner + zeile.size() > grenze && !text.empty())
            break;
        if (trenner)
            text += "\r\n";
        text += zeile;
    }
    text.resize(std::min<std::size_t>(text.size(), 255));
    // The loop can stop before the last line, which carries the search word. Then the text is cut
    // to 255 - 9 - 2 = 244 bytes, and break and word fill it up to at most 255.
    if (mitSuchwort && text.find(suchWort()) == std::string::npos)
        text = text.substr(0, 255 - suchWort().size() - 2) + "\r\n" + suchWort();
    return text;
}

TSatz KatalogGenerator::satz()
{
    // Starts from empty braces so that bytes no field sets have a fixed value; istKatalog()
    // compares whole records byte by byte.
    TSatz s{};
    // About one record in twenty carries the deletion mark in place of a category, so that readers
    // have something to skip. Such a record makes no category draw, which shifts the draws after
    // it.
    setzen(s.Kategorie, chance(0.05) ? std::string(TSatz::Loeschmarke) : kategorie());
    setzen(s.ProgrammName, programmName());
    setzen(s.Beschreibung, beschreibung());
    setzen(s.Betriebssystem, betriebssysteme()[zahl(betriebssysteme().size())]);
    setzen(s.Version, std::to_string(1 + zahl(12)) + '.' + std::to_string(zahl(10))
                          + (chance(0.5) ? '.' + std::to_string(zahl(100)) : std::string()));
    setzen(s.Quelle, quellen()[zahl(quellen().size())]);
    setzen(s.Preis, preise()[zahl(preise().size())]);
    // Drawn one after the other, so that a seed gives the same dates with every compiler.
    const auto tag = 1 + zahl(28);
    const auto monat = 1 + zahl(12);
    const auto jahr = 1995 + zahl(30);
    const auto zweistellig = [](std::uint64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    setzen(s.Datum, zweistellig(tag) + '.' + zweistellig(monat) + '.' + std::to_string(jahr));
    return s;
}

void KatalogGenerator::schreiben(const QString &pfad, std::size_t anzahl)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot create " + pfad.toStdString());
    constexpr std::size_t BlockSaetze = 620;
    std::vector<TSatz> block;
    block.reserve(BlockSaetze);
    for (std::size_t i = 0; i < anzahl; ++i) {
        block.push_back(satz());
        // Writes when the block is full and once more for the rest at the last record; with a
        // count of 0 the file stays empty.
        if (block.size() == BlockSaetze || i + 1 == anzahl) {
            // The records go out as they lie in memory, so a TSatz has to be exactly SatzGroesse
            // bytes long.
            const auto bytes = static_cast<qint64>(block.size() * SatzGroesse);
            if (datei.write(reinterpret_cast<const char *>(block.data()), bytes) != bytes)
                throw std::runtime_error("cannot write " + pfad.toStdString());
            block.clear();
        }
    }
    // On the disk before anything is measured: writing it back later would disturb the timings.
    if (!datei.flush() || ::fsync(datei.handle()) != 0)
        throw std::runtime_error("cannot write " + pfad.toStdString());
}

bool KatalogGenerator::istKatalog(const QString &pfad, std::size_t anzahl)
{
    QFile datei(pfad);
    // The size is compared first, before a record is drawn, so a file of the wrong length costs
    // next to nothing.
    if (!datei.open(QIODevice::ReadOnly) || static_cast<std::size_t>(datei.size()) != anzahl * SatzGroesse)
        return false;
    // The first thousand records differ with the seed, the generator and the count's start.
    const std::size_t erste = std::min<std::size_t>(anzahl, 1000);
    const QByteArray gelesen = datei.read(static_cast<qint64>(erste * SatzGroesse));
    if (static_cast<std::size_t>(gelesen.size()) != erste * SatzGroesse)
        return false;
    for (std::size_t i = 0; i < erste; ++i) {
        // Draws from m_zufall and so moves this generator on by up to 1000 records. To write the
        // file after a failed check, use a new generator, or the file will start at a later record
        // and fail the next check.
        const TSatz s = satz();
        if (std::memcmp(gelesen.constData() + i * SatzGroesse, &s, SatzGroesse) != 0)
            return false;
    }
    // Beyond the first 1000 records only the file size has been checked.
    return true;
}
