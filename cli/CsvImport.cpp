#include "cli/CsvImport.h"

#include "cli/CsvLeser.h"
#include "cli/Datumstext.h"
#include "cli/Quelltext.h"
#include "cli/Textumsetzung.h"
#include "editor/Editorfelder.h"
#include "editor/Memotext.h"
#include "editor/SatzPruefung.h"
#include "store/DateiFehler.h"
#include "store/Dateisystem.h"
#include "store/Fehler.h"
#include "store/KatalogDatei.h"
#include "store/Zeichensatz.h"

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

// The window stores a description's breaks as CR LF; text that holds any other break form
// (a lone LF as spreadsheets write it, a lone CR, U+2028, U+2029) goes through its rule.
bool umbruecheAnders(std::string_view t)
{
    // Every LF must follow a CR, and every CR precede an LF.
    for (std::size_t i = t.find('\n'); i != std::string_view::npos; i = t.find('\n', i + 1))
        if (i == 0 || t[i - 1] != '\r')
            return true;
    for (std::size_t i = t.find('\r'); i != std::string_view::npos; i = t.find('\r', i + 1))
        if (i + 1 >= t.size() || t[i + 1] != '\n')
            return true;
    for (std::size_t i = t.find('\xE2'); i != std::string_view::npos; i = t.find('\xE2', i + 1))
        if (i + 2 < t.size() && t[i + 1] == '\x80' && (t[i + 2] == '\xA8' || t[i + 2] == '\xA9'))
            return true;
    return false;
}

QString zeichenText(char32_t c)
{
    return QStringLiteral("„%1“ (U+%2)")
        .arg(QString::fromUcs4(&c, 1), QString::number(static_cast<uint>(c), 16).toUpper().rightJustified(4, u'0'));
}

QString feldname(std::size_t feld)
{
    return QString::fromLatin1(Satzfelder::Namen[feld].data(), qsizetype(Satzfelder::Namen[feld].size()));
}

bool leer(const std::vector<std::string_view> &zeile)
{
    return std::all_of(zeile.begin(), zeile.end(), [](std::string_view f) { return f.empty(); });
}

// All or none: a catalogue the import created goes again while nothing stands in it.
void neuenKatalogEntfernen(const QString &katalog) noexcept
{
    try {
        Dateisystem &fs = Dateisystem::aktuell();
        QString datei;
        if (fs.endziel(katalog, datei) == 0 && KatalogDatei::groesse(datei) == 0)
            fs.loeschen(datei);
    } catch (...) {
        // The failure that led here is the one to report.
    }
}

} // namespace

CsvImport::CsvImport(Quelltext text, const QDate &heute)
    : m_text(std::move(text)), m_leser({}, ';'), m_heute(Editorfelder::datumText(heute).toStdString())
{
    m_bom = vonAnfangAn().substr(0, Bom.size()) == Bom;
    try {
        kopfSuchen();
    } catch (const KeinUtf8 &) {
        m_kodierung = Kodierung::Windows1252;
        zumAnfang();
    }
}

char CsvImport::trennerErkennen()
{
    for (;;) {
        const std::string_view fenster = m_text.fenster();
        const auto komma = bekannteSpalten(fenster, m_text.ganz(), ',');
        const auto strich = bekannteSpalten(fenster, m_text.ganz(), ';');
        if (komma && strich)
            return *komma > *strich ? ',' : ';';
        m_text.weiterlesen(0);
    }
}

void CsvImport::kopfLesen()
{
    m_spalten.fill(-1);
    m_breite = 0;
    if (m_leser.zeile(m_zeile) != CsvLeser::Ergebnis::Zeile)
        return;
    m_breite = m_zeile.size();
    if (m_kodierung == Kodierung::Utf8
        && !Textumsetzung::gueltigesUtf8(m_text.fenster().substr(0, m_leser.position()))) {
        if (m_bom)
            throw Fehler(QStringLiteral("Zeile 1: Die Kopfzeile ist kein gültiges UTF-8"));
        throw KeinUtf8{};
    }
    int index = -1;
    for (std::size_t s = 0; s < m_zeile.size(); ++s) {
        const int f = feldVonName(m_zeile[s]);
        if (f < 0)
            continue;
        int &spalte = f == int(Satzfelder::Anzahl) ? index : m_spalten[std::size_t(f)];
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
    m_text.zumAnfang();
    kopfSuchen();
}

// From the start of the window: past the byte order mark, the separator found, the header read.
void CsvImport::kopfSuchen()
{
    vonAnfangAn();
    if (m_bom)
        m_text.weiterlesen(Bom.size());
    const char trenner = trennerErkennen();
    m_leser = CsvLeser(m_text.fenster(), trenner, m_text.ganz());
    kopfLesen();
}

void CsvImport::nachladen()
{
    m_text.weiterlesen(m_leser.position());
    m_leser.weiter(m_text.fenster(), m_text.ganz());
}

// The fields that go into a record are checked as they are converted; the rest of the text
// only when a row is refused, so that a Windows-1252 file is never refused as bad UTF-8.
void CsvImport::alsUtf8Bestaetigen(std::size_t zeilenAnfang)
{
    if (m_kodierung != Kodierung::Utf8 || m_bom)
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
            m_kodierung = Kodierung::Windows1252;
            zumAnfang();
        }
    }
}

QString CsvImport::feldUmsetzen(std::string_view feld, std::size_t nummer)
{
    Kodierung kodierung = m_kodierung;
    if (nummer == Satzfelder::Beschreibung && umbruecheAnders(feld)) {
        const QString text = kodierung == Kodierung::Utf8 ? QString::fromUtf8(feld.data(), qsizetype(feld.size()))
                                                          : Zeichensatz::dekodieren(feld);
        m_umbrochen = Memotext::fuerDatei(text).toStdString();
        feld = m_umbrochen;
        kodierung = Kodierung::Utf8;
    }
    // Text the record takes as it stands is looked at in place, and only converted otherwise.
    if (kodierung == Kodierung::Windows1252 || Textumsetzung::nurAscii(feld)) {
        m_felder[nummer] = feld;
        return {};
    }
    std::string &puffer = m_puffer[nummer];
    if (puffer.size() < feld.size())
        puffer.resize(feld.size());
    std::size_t laenge = 0;
    char32_t zeichen = 0;
    switch (Textumsetzung::ausUtf8(feld, puffer.data(), laenge, zeichen)) {
    case Textumsetzung::Ergebnis::Gut: m_felder[nummer] = std::string_view(puffer.data(), laenge); return {};
    case Textumsetzung::Ergebnis::KeinUtf8:
        if (!m_bom)
            throw KeinUtf8{};
        return QStringLiteral("%1 ist kein gültiges UTF-8").arg(feldname(nummer));
    case Textumsetzung::Ergebnis::NichtDarstellbar: break;
    }
    return QStringLiteral("Zeichen %1 in %2 ist in Windows-1252 nicht darstellbar")
        .arg(zeichenText(zeichen), feldname(nummer));
}

// The reason the row cannot be stored, or an empty text and the record in `satz`.
QString CsvImport::satzBilden(TSatz &satz)
{
    using namespace Satzfelder;
    for (std::size_t f = 0; f < Anzahl; ++f) {
        const int s = m_spalten[f];
        const std::string_view feld
            = s >= 0 && std::size_t(s) < m_zeile.size() ? m_zeile[std::size_t(s)] : std::string_view();
        if (QString grund = feldUmsetzen(feld, f); !grund.isEmpty())
            return grund;
    }
    // The editor's checks, in its order, on the texts as the record will hold them.
    m_kategorie.resize(qsizetype(m_felder[Kategorie].size()));
    Zeichensatz::dekodierenNach(m_felder[Kategorie], m_kategorie.data());
    m_name.resize(qsizetype(m_felder[ProgrammName].size()));
    Zeichensatz::dekodierenNach(m_felder[ProgrammName], m_name.data());
    if (const auto befund = SatzPruefung::fehler(m_kategorie, m_name, m_felder[Beschreibung].size())) {
        QString grund = befund->status.trimmed();
        if (befund->feld == SatzPruefung::Feld::Beschreibung)
            grund += QStringLiteral(" (%1 Zeichen, höchstens %2)")
                         .arg(m_felder[Beschreibung].size())
                         .arg(Kapazitaet[Beschreibung]);
        return grund;
    }
    for (std::size_t f = 0; f < Anzahl; ++f)
        if (f != Datum && m_felder[f].size() > Kapazitaet[f])
            return QStringLiteral("%1 zu lang! (%2 Zeichen, höchstens %3)")
                .arg(feldname(f))
                .arg(m_felder[f].size())
                .arg(Kapazitaet[f]);
    satz = TSatz{};
    for (std::size_t f = 0; f < Datum; ++f)
        setzen(satz, f, m_felder[f]);
    setzen(satz, Datum, Datumstext::gueltig(m_felder[Datum]) ? m_felder[Datum] : std::string_view(m_heute));
    return {};
}

bool CsvImport::naechster(TSatz &satz)
{
    for (;;) {
        const std::size_t anfang = m_leser.position();
        const CsvLeser::Ergebnis e = m_leser.zeile(m_zeile);
        if (e == CsvLeser::Ergebnis::MehrText) {
            nachladen();
            continue;
        }
        if (e == CsvLeser::Ergebnis::Ende)
            break;
        if (leer(m_zeile))
            continue;
        QString grund;
        if (m_zeile.size() > m_breite
            && !std::all_of(m_zeile.begin() + long(m_breite), m_zeile.end(), [](auto f) { return f.empty(); }))
            grund = QStringLiteral("%1 Felder, die Kopfzeile hat %2 Spalten").arg(m_zeile.size()).arg(m_breite);
        else
            grund = satzBilden(satz);
        if (grund.isEmpty())
            return true;
        alsUtf8Bestaetigen(anfang);
        throw Fehler(QStringLiteral("Zeile %1: %2").arg(m_leser.zeilennummer()).arg(grund));
    }
    // The columns no record takes are not looked at. The source is closed within the append,
    // so that a failure to close it still leaves the catalogue as it was.
    m_text.schliessen();
    return false;
}

std::vector<TSatz> CsvImport::saetze(std::string_view daten, const QDate &heute)
{
    return CsvImport(Quelltext::text(daten), heute).alleLesen();
}

// One pass: each row is checked and converted straight into the append's block. A refused row
// throws out of the append, which cuts the catalogue back to its old bytes: all or none.
std::size_t CsvImport::anhaengenAn(const QString &katalog, std::optional<Fehler> &abgewiesen)
{
    std::size_t anzahl = 0;
    KatalogDatei::anhaengen(katalog, [&](TSatz *ziel, std::size_t platz) {
        std::size_t n = 0;
        try {
            while (n < platz && naechster(ziel[n]))
                ++n;
        } catch (const Quelltext::Lesefehler &) {
            throw;
        } catch (const Fehler &f) {
            abgewiesen = f;
            throw;
        }
        anzahl += n;
        return n;
    });
    return anzahl;
}

std::size_t CsvImport::importieren(const QString &katalog, const QString &quelle, const QDate &heute)
{
    const auto nichtsAngehaengt = [&](const Fehler &f) {
        return Fehler(QStringLiteral("%1, %2 Nichts angehängt").arg(quelle, mitSchlusspunkt(f.text())));
    };
    std::optional<CsvImport> import;
    try {
        import.emplace(Quelltext::datei(quelle), heute);
    } catch (const Quelltext::Lesefehler &) {
        throw;
    } catch (const Fehler &f) {
        throw nichtsAngehaengt(f);
    }
    const bool neu = !KatalogDatei::existiert(katalog) && KatalogDatei::erzeugen(katalog);
    std::optional<Fehler> abgewiesen;
    try {
        for (;;) {
            try {
                return import->anhaengenAn(katalog, abgewiesen);
            } catch (const KeinUtf8 &) {
                // Cut back already; the text is read again from its start.
                import->m_kodierung = Kodierung::Windows1252;
                import->zumAnfang();
            }
        }
    } catch (...) {
        if (neu)
            neuenKatalogEntfernen(katalog);
        if (abgewiesen)
            throw nichtsAngehaengt(*abgewiesen);
        throw;
    }
}
