#include "cli/CsvImport.h"

#include "cli/Bytesuche.h"
#include "cli/CsvLeser.h"
#include "cli/Datumsersatz.h"
#include "cli/Quelltext.h"
#include "cli/Textumsetzung.h"
#include "editor/Editorfelder.h"
#include "store/Fehler.h"

#include <algorithm>
#include <optional>

namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";

QString spaltenname(std::string_view roh)
{
    return QString::fromUtf8(roh.data(), static_cast<qsizetype>(roh.size())).trimmed();
}

// Which field a header names: its number, Anzahl for "Index", -1 for none.
int feldVonName(std::string_view roh)
{
    const QString name = spaltenname(roh);
    for (std::size_t f = 0; f < Satzfelder::Anzahl; ++f)
        if (name.compare(QLatin1String(Satzfelder::Namen[f].data(), qsizetype(Satzfelder::Namen[f].size())),
                         Qt::CaseInsensitive)
            == 0)
            return int(f);
    if (name.compare(QLatin1String("Index"), Qt::CaseInsensitive) == 0)
        return int(Satzfelder::Anzahl);
    return -1;
}

// How many columns the header names when read with `trenner`; none while the header runs
// past the window.
std::optional<int> bekannteSpalten(std::string_view daten, bool ganz, char trenner)
{
    CsvLeser leser(daten, trenner, ganz);
    std::vector<std::string_view> kopf;
    try {
        switch (leser.zeile(kopf)) {
        case CsvLeser::Ergebnis::Zeile: break;
        case CsvLeser::Ergebnis::Ende: return 0;
        case CsvLeser::Ergebnis::MehrText: return std::nullopt;
        }
    } catch (const Fehler &) {
        return 0;
    }
    return int(std::count_if(kopf.begin(), kopf.end(), [](std::string_view n) { return feldVonName(n) >= 0; }));
}

// How much of `text` ends with a whole UTF-8 sequence: the bytes of one cut at its end are
// left for the next window.
std::size_t ganzeFolgen(std::string_view text)
{
    for (std::size_t k = 1; k <= 3 && k <= text.size(); ++k) {
        const auto b = static_cast<unsigned char>(text[text.size() - k]);
        if ((b & 0xC0) == 0x80)
            continue;
        const std::size_t laenge = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return laenge > k ? text.size() - k : text.size();
    }
    return text.size();
}

// Header names are ASCII: a NUL in the header row is a text in UTF-16 or UTF-32 that came
// without its byte order mark, named by where its zeros stand.
void nullbytesPruefen(std::string_view kopf)
{
    if (kopf.find('\0') == std::string_view::npos)
        return;
    const auto null = [&](std::size_t i) { return i < kopf.size() && kopf[i] == '\0'; };
    QString kodierung;
    if ((!null(0) && null(1) && null(2) && null(3)) || (null(0) && null(1) && null(2) && !null(3)))
        kodierung = QStringLiteral("UTF-32");
    else if (null(0) != null(1))
        kodierung = QStringLiteral("UTF-16");
    const QString grund = kodierung.isEmpty()
                              ? QStringLiteral("Die Kopfzeile enthält Nullbytes: die Datei ist wohl UTF-16 oder "
                                               "UTF-32 ohne Byte-Order-Mark")
                              : QStringLiteral("Die Datei ist %1 ohne Byte-Order-Mark").arg(kodierung);
    throw Fehler(QStringLiteral("Zeile 1: %1; bitte als UTF-8 oder mit Byte-Order-Mark speichern").arg(grund));
}

} // namespace

CsvImport::CsvImport(Quelltext text, const QDate &heute) : m_text(std::move(text)), m_leser({}, ';')
{
    m_regeln.heute = Editorfelder::datumText(heute).toStdString();
    m_regeln.bom = vonAnfangAn().substr(0, Bom.size()) == Bom;
    try {
        kopfSuchen();
    } catch (const KeinUtf8 &) {
        m_regeln.kodierung = Kodierung::Windows1252;
        zumAnfang();
    }
}

char CsvImport::trennerErkennen()
{
    for (;;) {
        const std::string_view fenster = m_text.fenster();
        const auto strich = bekannteSpalten(fenster, m_text.ganz(), ';');
        const auto komma = bekannteSpalten(fenster, m_text.ganz(), ',');
        const auto tab = bekannteSpalten(fenster, m_text.ganz(), '\t');
        if (strich && komma && tab) {
            // On a tie ";", as before there was a choice.
            if (*tab > *strich && *tab > *komma)
                return '\t';
            return *komma > *strich ? ',' : ';';
        }
        m_text.weiterlesen(0);
    }
}

void CsvImport::kopfLesen()
{
    m_regeln.spalten.fill(-1);
    m_regeln.breite = 0;
    if (m_leser.zeile(m_zeile) != CsvLeser::Ergebnis::Zeile)
        return;
    m_regeln.breite = m_zeile.size();
    nullbytesPruefen(m_text.fenster().substr(0, m_leser.position()));
    if (m_regeln.kodierung == Kodierung::Utf8
        && !Textumsetzung::gueltigesUtf8(m_text.fenster().substr(0, m_leser.position()))) {
        if (m_regeln.bom)
            throw Fehler(QStringLiteral("Zeile 1: Die Kopfzeile ist kein gültiges UTF-8"));
        throw KeinUtf8{};
    }
    int index = -1;
    for (std::size_t s = 0; s < m_zeile.size(); ++s) {
        const int f = feldVonName(m_zeile[s]);
        if (f < 0)
            continue;
        int &spalte = f == int(Satzfelder::Anzahl) ? index : m_regeln.spalten[std::size_t(f)];
        if (spalte >= 0)
            throw Fehler(
                QStringLiteral("Zeile 1: Spalte „%1“ steht zweimal in der Kopfzeile").arg(spaltenname(m_zeile[s])));
        spalte = int(s);
    }
}

// The window at the start of the text, with at least the byte order mark's length in it.
std::string_view CsvImport::vonAnfangAn()
{
    while (m_text.fenster().size() < Bom.size() && !m_text.ganz())
        m_text.weiterlesen(0);
    return m_text.fenster();
}

void CsvImport::zumAnfang()
{
    teilAbbrechen();
    m_vorratGenommen = m_vorratAnzahl = 0;
    m_teilenAb = 0;
    m_text.zumAnfang();
    kopfSuchen();
}

// From the start of the window: past the byte order mark, the separator found, the header read.
void CsvImport::kopfSuchen()
{
    vonAnfangAn();
    if (m_regeln.bom)
        m_text.verwerfen(Bom.size());
    m_trenner = trennerErkennen();
    m_leser = CsvLeser(m_text.fenster(), m_trenner, m_text.ganz());
    kopfLesen();
}

void CsvImport::nachladen()
{
    teilAbbrechen();
    m_teilenAb = 0;
    m_text.weiterlesen(m_leser.position());
    m_leser.weiter(m_text.fenster(), m_text.ganz());
}

// The fields that go into a record are checked as they are converted; the rest of the text
// only when a row is refused, so that a Windows-1252 file is never refused as bad UTF-8.
void CsvImport::alsUtf8Bestaetigen(std::size_t zeilenAnfang)
{
    if (m_regeln.kodierung != Kodierung::Utf8 || m_regeln.bom)
        return;
    m_text.weiterlesen(zeilenAnfang);
    for (;;) {
        const std::string_view fenster = m_text.fenster();
        const std::size_t geprueft = m_text.ganz() ? fenster.size() : ganzeFolgen(fenster);
        if (!Textumsetzung::gueltigesUtf8(fenster.substr(0, geprueft)))
            throw KeinUtf8{};
        if (m_text.ganz())
            return;
        m_text.weiterlesen(geprueft);
    }
}

// A text found not to be UTF-8 is read again from its start, and the records of the first pass
// go, as they go from a catalogue.
std::vector<TSatz> CsvImport::alleLesen()
{
    for (std::vector<TSatz> saetze;; saetze.clear()) {
        try {
            for (TSatz satz; naechster(satz);)
                saetze.push_back(satz);
            return saetze;
        } catch (const KeinUtf8 &) {
            alsWindows1252();
        }
    }
}

namespace {

// Where the back part of the window from the row at `anfang` may begin: after the first line
// break from the middle on that stands outside quotes as far as counting them tells (a quote
// inside an unquoted field misleads it, which the import then sees), npos for none.
std::size_t teilstelle(std::string_view fenster, std::size_t anfang, bool ganz)
{
    const char *d = fenster.data();
    const std::size_t n = fenster.size();
    std::size_t i = anfang + (n - anfang) / 2;
    bool inAnfuehrung = Bytesuche::anzahl(d + anfang, d + i, '"') % 2 != 0;
    for (;;) {
        i += Bytesuche::bisEinemVon(d + i, d + n, '"', '\n', '\r');
        if (i >= n)
            return std::string_view::npos;
        if (d[i] == '"' || inAnfuehrung) {
            inAnfuehrung ^= d[i] == '"';
            ++i;
            continue;
        }
        // A CR at the window's end may have its LF in the next one.
        if (d[i] == '\r' && i + 1 == n && !ganz)
            return std::string_view::npos;
        if (d[i] == '\r' && i + 1 < n && d[i + 1] == '\n')
            ++i;
        return i + 1 < n ? i + 1 : std::string_view::npos;
    }
}

} // namespace

void CsvImport::teilStarten(std::size_t anfang)
{
    const std::string_view fenster = m_text.fenster();
    const std::size_t stelle = teilstelle(fenster, anfang, m_text.ganz());
    if (stelle == std::string_view::npos) {
        m_teilenAb = std::string_view::npos;
        return;
    }
    if (!m_voraus)
        m_voraus = std::make_unique<Vorausleser>();
    m_voraus->starten(m_regeln, fenster.substr(stelle), m_trenner, m_text.ganz());
    m_teilAnfang = stelle;
    m_teilLaeuft = true;
}

// The rows read here have reached the back part, at the row at `anfang`.
void CsvImport::teilAbschliessen(std::size_t anfang)
{
    m_teilLaeuft = false;
    if (anfang != m_teilAnfang) {
        // The break before the part stood inside a quoted field: the rest of the window is
        // worth another try.
        m_voraus->abbrechen();
        m_teilenAb = anfang;
        return;
    }
    const Vorausleser::Ergebnis e = m_voraus->abwarten();
    if (!e.gut) {
        // Read here up to the row that fails, and reported as it would have been anyway.
        m_teilenAb = std::string_view::npos;
        return;
    }
    m_vorratZeile = m_leser.naechsteZeilennummer();
    m_meldungGenommen = 0;
    m_leser.springen(anfang + e.ende, e.zeilen);
    m_vorratGenommen = 0;
    m_vorratAnzahl = e.anzahl;
}

// The replaced date of the record of the stock taken next, told as if read here.
void CsvImport::vorratDatumMelden()
{
    const auto &meldungen = m_voraus->datumsmeldungen();
    if (m_meldungGenommen < meldungen.size() && meldungen[m_meldungGenommen].satz == m_vorratGenommen) {
        const Vorausleser::Datumsmeldung &m = meldungen[m_meldungGenommen++];
        Datumsersatz::melden(m_vorratZeile + m.zeile - 1, m.datum);
    }
}

void CsvImport::teilAbbrechen()
{
    if (!m_teilLaeuft)
        return;
    m_teilLaeuft = false;
    m_voraus->abbrechen();
}

// No failure leaves with the back part still read: what follows moves the window.
bool CsvImport::naechster(TSatz &satz)
{
    try {
        return naechsterSatz(satz);
    } catch (...) {
        teilAbbrechen();
        throw;
    }
}

bool CsvImport::naechsterSatz(TSatz &satz)
{
    for (;;) {
        if (m_vorratGenommen < m_vorratAnzahl) {
            vorratDatumMelden();
            satz = m_voraus->saetze()[m_vorratGenommen++];
            return true;
        }
        const std::size_t anfang = m_leser.position();
        if (m_teilLaeuft && anfang >= m_teilAnfang) {
            teilAbschliessen(anfang);
            continue;
        }
        if (!m_teilLaeuft && anfang >= m_teilenAb && m_text.fenster().size() - anfang >= Teilungsgrenze)
            teilStarten(anfang);
        const CsvLeser::Ergebnis e = m_leser.zeile(m_zeile);
        if (e == CsvLeser::Ergebnis::MehrText) {
            nachladen();
            continue;
        }
        if (e == CsvLeser::Ergebnis::Ende)
            break;
        if (Satzbau::leer(m_zeile))
            continue;
        const QString grund = m_bau.bilden(m_regeln, m_zeile, satz);
        if (grund.isEmpty()) {
            if (const std::string_view datum = m_bau.ersetztesDatum(); !datum.empty())
                Datumsersatz::melden(m_leser.zeilennummer(), datum);
            return true;
        }
        teilAbbrechen();
        alsUtf8Bestaetigen(anfang);
        throw Fehler(QStringLiteral("Zeile %1: %2").arg(m_leser.zeilennummer()).arg(grund));
    }
    // The columns no record takes are not looked at. The source is closed within the append,
    // so that a failure to close it still leaves the catalogue as it was.
    teilAbbrechen();
    m_text.schliessen();
    return false;
}

std::vector<TSatz> CsvImport::saetze(std::string_view daten, const QDate &heute)
{
    return CsvImport(Quelltext::text(daten), heute).alleLesen();
}

std::size_t CsvImport::lesen(TSatz *ziel, std::size_t platz)
{
    std::size_t n = 0;
    while (n < platz && naechster(ziel[n]))
        ++n;
    return n;
}

void CsvImport::alsWindows1252()
{
    m_regeln.kodierung = Kodierung::Windows1252;
    zumAnfang();
}
