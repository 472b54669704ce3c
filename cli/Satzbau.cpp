/*
 * Turns one CSV row into a record: the width is checked, each field is converted to Windows-1252,
 * the converted texts are checked, and only then is the record written. A reason for refusal
 * travels back as text, an empty text meaning success; KeinUtf8 is thrown instead, because it
 * concerns the whole source and not one row. The views in m_felder point into the row itself,
 * m_puffer or m_umbrochen, so the row's bytes must stay in place until the record is built, and as
 * long as the replaced Datum is used.
 */
#include "cli/Satzbau.h"

#include "cli/Datumstext.h"
#include "cli/Formelschutz.h"
#include "cli/Textumsetzung.h"
#include "editor/Memotext.h"
#include "editor/SatzPruefung.h"
#include "store/Zeichensatz.h"

#include <algorithm>

namespace {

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
    // U+2028 and U+2029 are E2 80 A8 and E2 80 A9 in UTF-8; the bounds test keeps a field that
    // ends in E2 from being read past its end.
    for (std::size_t i = t.find('\xE2'); i != std::string_view::npos; i = t.find('\xE2', i + 1))
        if (i + 2 < t.size() && t[i + 1] == '\x80' && (t[i + 2] == '\xA8' || t[i + 2] == '\xA9'))
            return true;
    return false;
}

// Pads the number to at least four digits: 0x101 is shown as U+0101.
QString zeichenText(char32_t c)
{
    return QStringLiteral("„%1“ (U+%2)")
        .arg(QString::fromUcs4(&c, 1), QString::number(static_cast<uint>(c), 16).toUpper().rightJustified(4, u'0'));
}

QString feldname(std::size_t feld)
{
    return QString::fromLatin1(Satzfelder::Namen[feld].data(), qsizetype(Satzfelder::Namen[feld].size()));
}

} // namespace

// A row without a single field counts as empty too; one holding just a space does not.
bool Satzbau::leer(const std::vector<std::string_view> &zeile)
{
    return std::all_of(zeile.begin(), zeile.end(), [](std::string_view f) { return f.empty(); });
}

QString Satzbau::bilden(const Regeln &regeln, const std::vector<std::string_view> &zeile, TSatz &satz)
{
    // Surplus fields pass when empty: under 8 columns a row of 10 is accepted if its last two hold
    // nothing. The size is compared first, as begin() + breite must not go beyond end().
    if (zeile.size() > regeln.breite
        && !std::all_of(zeile.begin() + long(regeln.breite), zeile.end(), [](auto f) { return f.empty(); }))
        return QStringLiteral("%1 Felder, die Kopfzeile hat %2 Spalten").arg(zeile.size()).arg(regeln.breite);
    return satzBilden(regeln, zeile, satz);
}

QString Satzbau::feldUmsetzen(const Regeln &regeln, std::string_view feld, std::size_t nummer)
{
    feld = Formelschutz::entfernen(feld);
    Kodierung kodierung = regeln.kodierung;
    if (nummer == Satzfelder::Beschreibung && umbruecheAnders(feld)) {
        const QString text = kodierung == Kodierung::Utf8 ? QString::fromUtf8(feld.data(), qsizetype(feld.size()))
                                                          : Zeichensatz::dekodieren(feld);
        // The rewritten text is UTF-8 whatever the source was, so the encoding changes with it;
        // the member keeps the bytes alive for the view.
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
    // The field's own size is enough, since a character takes at least one byte in UTF-8 and
    // exactly one in Windows-1252: the euro sign shrinks from 3 to 1. The buffer never shrinks, so
    // `laenge` alone tells which bytes belong to this row.
    if (puffer.size() < feld.size())
        puffer.resize(feld.size());
    std::size_t laenge = 0;
    char32_t zeichen = 0;
    switch (Textumsetzung::ausUtf8(feld, puffer.data(), laenge, zeichen)) {
    case Textumsetzung::Ergebnis::Gut: m_felder[nummer] = std::string_view(puffer.data(), laenge); return {};
    case Textumsetzung::Ergebnis::KeinUtf8:
        // Without a byte order mark UTF-8 was only assumed, and the throw lets the import start
        // again as Windows-1252.
        if (!regeln.bom)
            throw KeinUtf8{};
        return QStringLiteral("%1 ist kein gültiges UTF-8").arg(feldname(nummer));
    case Textumsetzung::Ergebnis::NichtDarstellbar: break;
    }
    return QStringLiteral("Zeichen %1 in %2 ist in Windows-1252 nicht darstellbar")
        .arg(zeichenText(zeichen), feldname(nummer));
}

// The reason the row cannot be stored, or an empty text and the record in `satz`.
QString Satzbau::satzBilden(const Regeln &regeln, const std::vector<std::string_view> &zeile, TSatz &satz)
{
    using namespace Satzfelder;
    for (std::size_t f = 0; f < Anzahl; ++f) {
        const int s = regeln.spalten[f];
        // A missing column (-1) and a row that ends early both give an empty field.
        const std::string_view feld
            = s >= 0 && std::size_t(s) < zeile.size() ? zeile[std::size_t(s)] : std::string_view();
        if (QString grund = feldUmsetzen(regeln, feld, f); !grund.isEmpty())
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
    // setzen needs texts that fit. Datum is exempt because one that Datumstext rejects is replaced
    // below, not refused.
    for (std::size_t f = 0; f < Anzahl; ++f)
        if (f != Datum && m_felder[f].size() > Kapazitaet[f])
            return QStringLiteral("%1 zu lang! (%2 Zeichen, höchstens %3)")
                .arg(feldname(f))
                .arg(m_felder[f].size())
                .arg(Kapazitaet[f]);
    // Reached only once no check can refuse the row, so a refused one leaves `satz` as it was.
    satz = TSatz{};
    // Relies on Datum being the last field number.
    for (std::size_t f = 0; f < Datum; ++f)
        setzen(satz, f, m_felder[f]);
    const bool gueltig = Datumstext::gueltig(m_felder[Datum]);
    m_ersetztesDatum = gueltig ? std::string_view() : m_felder[Datum];
    setzen(satz, Datum, gueltig ? m_felder[Datum] : std::string_view(regeln.heute));
    return {};
}
