// Arbitrary bytes as the CSV source of an import: the header and its separator found, the
// encoding found (UTF-8, Windows-1252, UTF-16 or UTF-32 after a byte order mark), the rows
// read and turned into records. The same bytes are read whole, as a text at hand, and from a
// file in small pieces; a copy stretched past the size at which the import reads the back part
// of its window on a second thread is read whole and in pieces too. Each pair must give the same
// records, the same failure and the same notices of replaced dates. Every record must be one the
// window could store, and must come back byte for byte through the CSV export and the import.
// Fehler is the expected failure of a refused source; anything else that escapes, and every
// report of the sanitizers, is a finding.

#include "cli/CsvExport.h"
#include "cli/CsvImport.h"
#include "cli/Datumsersatz.h"
#include "cli/Datumstext.h"
#include "cli/Quelltext.h"
#include "cli/Satzfelder.h"
#include "cli/Umkodierer.h"
#include "store/Fehler.h"
#include "store/TSatz.h"

#include <QDate>
#include <QStringList>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

const QDate Heute(2024, 6, 11);

int quellDatei = -1;
QString quellPfad;

struct Lauf {
    std::vector<TSatz> saetze;
    QString fehler;
    QStringList meldungen;

    bool operator==(const Lauf &l) const
    {
        return fehler == l.fehler && meldungen == l.meldungen && saetze.size() == l.saetze.size()
               && (saetze.empty() || std::memcmp(saetze.data(), l.saetze.data(), saetze.size() * sizeof(TSatz)) == 0);
    }
};

Lauf lesen(const std::function<std::vector<TSatz>()> &import)
{
    Lauf lauf;
    Datumsersatz ersatz([&](const QString &m) { lauf.meldungen << m; });
    try {
        lauf.saetze = import();
    } catch (const Fehler &f) {
        lauf.fehler = f.text();
    }
    if (ersatz.anzahl() != std::size_t(lauf.meldungen.size()))
        std::abort();
    return lauf;
}

// A file in memory, reached through its /proc path like any source on disk.
void quelleSetzen(std::string_view text)
{
    if (::ftruncate(quellDatei, 0) != 0
        || ::pwrite(quellDatei, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()))
        std::abort();
}

Lauf ganzUndStueckweise(std::string_view text, std::size_t stueck)
{
    const Lauf ganz = lesen([&] { return CsvImport::saetze(text, Heute); });
    quelleSetzen(text);
    const Lauf teile = lesen([&] { return CsvImport(Quelltext::datei(quellPfad, stueck), Heute).alleLesen(); });
    if (!(ganz == teile))
        std::abort(); // reading in pieces changed the outcome
    return ganz;
}

// What the window's editor would have let through.
void satzPruefen(const TSatz &satz)
{
    for (std::size_t f = 0; f < Satzfelder::Anzahl; ++f)
        if (Satzfelder::laengenbyte(satz, f) > Satzfelder::Kapazitaet[f])
            std::abort();
    if (Satzfelder::bytes(satz, Satzfelder::ProgrammName).empty()
        || !Datumstext::gueltig(Satzfelder::bytes(satz, Satzfelder::Datum)))
        std::abort();
}

void rundreise(const std::vector<TSatz> &saetze)
{
    std::string csv;
    CsvExport::kopf(csv);
    for (std::size_t i = 0; i < saetze.size(); ++i)
        CsvExport::zeile(saetze[i], i, csv);
    const Lauf zurueck = lesen([&] { return CsvImport::saetze(csv, Heute); });
    Lauf erwartet;
    erwartet.saetze = saetze;
    if (!(zurueck == erwartet))
        std::abort(); // export then import changed a record
}

// The input stretched past the size at which a window is read in two parts: its first line,
// then the rest again and again, cut at the width of the encoding's code units so that the
// copies stay whole characters.
std::string gestreckt(std::string_view text)
{
    const auto kodierung = Umkodierer::ausBom(text.substr(0, 4));
    const std::size_t breite
        = !kodierung                                                                                     ? 1
          : *kodierung == Umkodierer::Kodierung::Utf16Le || *kodierung == Umkodierer::Kodierung::Utf16Be ? 2
                                                                                                         : 4;
    std::size_t schnitt = text.find('\n');
    schnitt = schnitt == std::string_view::npos ? text.size() : schnitt + 1;
    schnitt = std::min(text.size(), (schnitt + breite - 1) / breite * breite);
    std::string_view rest = text.substr(schnitt);
    rest = rest.substr(0, rest.size() / breite * breite);
    std::string lang(text.substr(0, schnitt));
    if (rest.empty())
        return lang;
    while (lang.size() < breite * (std::size_t(72) << 10))
        lang.append(rest);
    return lang;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    quellDatei = ::memfd_create("quelle", MFD_CLOEXEC);
    if (quellDatei < 0)
        std::abort();
    quellPfad = QStringLiteral("/proc/self/fd/%1").arg(quellDatei);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *daten, std::size_t groesse)
{
    const std::string_view text(reinterpret_cast<const char *>(daten), groesse);
    // A piece size from the input, so that the fuzzer steers where the pieces are cut.
    const std::size_t stueck = 1 + (groesse > 0 ? daten[groesse - 1] % 13 : 0);
    const Lauf lauf = ganzUndStueckweise(text, stueck);
    for (const TSatz &satz : lauf.saetze)
        satzPruefen(satz);
    rundreise(lauf.saetze);

    const std::string lang = gestreckt(text);
    if (lang.size() > text.size())
        ganzUndStueckweise(lang, 4093);
    return 0;
}
