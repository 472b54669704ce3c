#include "cli/CsvImport.h"

#include "cli/CsvLeser.h"
#include "cli/Datumstext.h"
#include "cli/Quelldatei.h"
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

int bekannteSpalten(std::string_view daten, char trenner)
{
    CsvLeser leser(daten, trenner);
    std::vector<std::string_view> kopf;
    try {
        if (!leser.zeile(kopf))
            return 0;
    } catch (const Fehler &) {
        return 0;
    }
    return int(std::count_if(kopf.begin(), kopf.end(), [](std::string_view n) { return feldVonName(n) >= 0; }));
}

// The window stores a description's breaks as CR LF; text that holds any other break form
// (a lone LF as spreadsheets write it, a lone CR, U+2028, U+2029) goes through its rule.
bool umbruecheAnders(std::string_view t)
{
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '\r' && (i + 1 >= t.size() || t[i + 1] != '\n'))
            return true;
        if (c == '\n' && (i == 0 || t[i - 1] != '\r'))
            return true;
        if (c == '\xE2' && i + 2 < t.size() && t[i + 1] == '\x80' && (t[i + 2] == '\xA8' || t[i + 2] == '\xA9'))
            return true;
    }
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

CsvImport::CsvImport(const QDate &heute) : m_heute(Editorfelder::datumText(heute).toStdString()) {}

char CsvImport::trennerErkennen(std::string_view daten)
{
    return bekannteSpalten(daten, ',') > bekannteSpalten(daten, ';') ? ',' : ';';
}

CsvImport::Spalten CsvImport::spaltenLesen(const std::vector<std::string_view> &kopf)
{
    Spalten spalten;
    spalten.fill(-1);
    int index = -1;
    for (std::size_t s = 0; s < kopf.size(); ++s) {
        const int f = feldVonName(kopf[s]);
        if (f < 0)
            continue;
        int &spalte = f == int(Satzfelder::Anzahl) ? index : spalten[std::size_t(f)];
        if (spalte >= 0)
            throw Fehler(QStringLiteral("Zeile 1: Spalte „%1“ steht zweimal in der Kopfzeile").arg(spaltenname(kopf[s])));
        spalte = int(s);
    }
    return spalten;
}

QString CsvImport::feldUmsetzen(std::string_view feld, std::size_t nummer, Kodierung kodierung, std::string &ziel) const
{
    std::string umbrochen;
    if (nummer == Satzfelder::Beschreibung && umbruecheAnders(feld)) {
        const QString text = kodierung == Kodierung::Utf8
                                 ? QString::fromUtf8(feld.data(), qsizetype(feld.size()))
                                 : Zeichensatz::dekodieren(feld);
        umbrochen = Memotext::fuerDatei(text).toStdString();
        feld = umbrochen;
        kodierung = Kodierung::Utf8;
    }
    if (kodierung == Kodierung::Windows1252) {
        ziel.assign(feld);
        return {};
    }
    char32_t zeichen = 0;
    switch (Textumsetzung::ausUtf8(feld, ziel, zeichen)) {
    case Textumsetzung::Ergebnis::Gut: return {};
    case Textumsetzung::Ergebnis::KeinUtf8: return QStringLiteral("%1 ist kein gültiges UTF-8").arg(feldname(nummer));
    case Textumsetzung::Ergebnis::NichtDarstellbar: break;
    }
    return QStringLiteral("Zeichen %1 in %2 ist in Windows-1252 nicht darstellbar")
        .arg(zeichenText(zeichen), feldname(nummer));
}

// The reason the row cannot be stored, or an empty text and the record in `satz`.
QString CsvImport::satzBilden(const std::vector<std::string_view> &zeile, const Spalten &spalten,
                              Kodierung kodierung, TSatz &satz) const
{
    for (std::size_t f = 0; f < Satzfelder::Anzahl; ++f) {
        const int s = spalten[f];
        const std::string_view feld = s >= 0 && std::size_t(s) < zeile.size() ? zeile[std::size_t(s)] : std::string_view();
        if (QString grund = feldUmsetzen(feld, f, kodierung, m_felder[f]); !grund.isEmpty())
            return grund;
    }
    // The editor's checks, in its order, on the texts as the record will hold them.
    using namespace Satzfelder;
    if (const auto befund = SatzPruefung::fehler(Zeichensatz::dekodieren(m_felder[Kategorie]),
                                                 Zeichensatz::dekodieren(m_felder[ProgrammName]),
                                                 m_felder[Beschreibung].size())) {
        QString grund = befund->status.trimmed();
        if (befund->feld == SatzPruefung::Feld::Beschreibung)
            grund += QStringLiteral(" (%1 Zeichen, höchstens %2)").arg(m_felder[Beschreibung].size()).arg(Kapazitaet[Beschreibung]);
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
    setzen(satz, Datum, Datumstext::gueltig(m_felder[Datum]) ? std::string_view(m_felder[Datum]) : m_heute);
    return {};
}

std::vector<TSatz> CsvImport::saetze(std::string_view daten) const
{
    const bool bom = daten.substr(0, Bom.size()) == Bom;
    if (bom)
        daten.remove_prefix(Bom.size());
    Kodierung kodierung = Kodierung::Utf8;
    if (!Textumsetzung::gueltigesUtf8(daten)) {
        if (bom)
            throw Fehler(QStringLiteral("Die Datei beginnt als UTF-8, ist aber kein gültiges UTF-8"));
        kodierung = Kodierung::Windows1252;
    }
    CsvLeser leser(daten, trennerErkennen(daten));
    std::vector<std::string_view> zeile;
    if (!leser.zeile(zeile))
        return {};
    const Spalten spalten = spaltenLesen(zeile);
    const std::size_t breite = zeile.size();

    std::vector<TSatz> saetze;
    // Each row of a spreadsheet's file takes some 100 bytes or more: room for them saves growing
    // a vector of records the size of the catalogue step by step.
    saetze.reserve(daten.size() / 128);
    TSatz satz;
    while (leser.zeile(zeile)) {
        if (leer(zeile))
            continue;
        QString grund;
        if (zeile.size() > breite && !std::all_of(zeile.begin() + long(breite), zeile.end(), [](auto f) { return f.empty(); }))
            grund = QStringLiteral("%1 Felder, die Kopfzeile hat %2 Spalten").arg(zeile.size()).arg(breite);
        else
            grund = satzBilden(zeile, spalten, kodierung, satz);
        if (!grund.isEmpty())
            throw Fehler(QStringLiteral("Zeile %1: %2").arg(leser.zeilennummer()).arg(grund));
        saetze.push_back(satz);
    }
    return saetze;
}

std::size_t CsvImport::importieren(const QString &katalog, const QString &quelle, const QDate &heute)
{
    std::vector<TSatz> saetze;
    {
        std::string daten;
        try {
            daten = Quelldatei::lesen(quelle);
        } catch (const DateiFehler &f) {
            throw Fehler(QStringLiteral("%1: %2").arg(quelle, f.text()));
        }
        try {
            saetze = CsvImport(heute).saetze(daten);
        } catch (const Fehler &f) {
            throw Fehler(QStringLiteral("%1, %2 Nichts angehängt").arg(quelle, mitSchlusspunkt(f.text())));
        }
    }
    const bool neu = !KatalogDatei::existiert(katalog) && KatalogDatei::erzeugen(katalog);
    try {
        KatalogDatei::anhaengen(katalog, saetze);
    } catch (...) {
        if (neu)
            neuenKatalogEntfernen(katalog);
        throw;
    }
    return saetze.size();
}
