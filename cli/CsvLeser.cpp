/*
 * Cuts rows out of a window on the text and hands out their fields as views, into the window where
 * the bytes can stay as they are, else into buffers the reader keeps. zeile() has zeileLesen() try
 * a row, which moves the position and the line count as it goes, and takes both back if the row
 * reaches the end of a window that is not the last. The caller then passes a window that begins at
 * position() to weiter() and calls zeile() again for the same row.
 */
#include "cli/CsvLeser.h"

#include "cli/Bytesuche.h"
#include "store/Fehler.h"

#include <cstdint>
#include <cstring>

CsvLeser::CsvLeser(std::string_view daten, char trenner, bool ganz) : m_daten(daten), m_ganz(ganz), m_trenner(trenner)
{
}

bool CsvLeser::zeilenende()
{
    if (m_pos >= m_daten.size())
        return true;
    const char c = m_daten[m_pos];
    if (c == '\n') {
        ++m_pos;
    } else if (c == '\r') {
        ++m_pos;
        if (m_pos < m_daten.size() && m_daten[m_pos] == '\n')
            ++m_pos;
    } else {
        return false;
    }
    ++m_zeile;
    return true;
}

void CsvLeser::weiter(std::string_view daten, bool ganz)
{
    m_daten = daten;
    m_ganz = ganz;
    m_pos = 0;
}

void CsvLeser::springen(std::size_t position, std::size_t zeilen)
{
    m_pos = position;
    m_zeile += zeilen;
}

CsvLeser::Ergebnis CsvLeser::zeile(std::vector<std::string_view> &felder)
{
    felder.clear();
    if (m_pos >= m_daten.size())
        return m_ganz ? Ergebnis::Ende : Ergebnis::MehrText;
    const std::size_t anfang = m_pos;
    const std::size_t zeileAmAnfang = m_zeile;
    try {
        // Needs at least one byte at the position, which the test above ensures. A Fehler passes
        // through the catch; only MehrText is held back.
        zeileLesen(felder);
    } catch (const MehrText &) {
    }
    // Only a row that ends before the window does is whole: a CR at its end may have its LF in
    // the next window, a quote its second quote.
    if (m_pos < m_daten.size() || m_ganz) {
        m_zeilennummer = zeileAmAnfang;
        return Ergebnis::Zeile;
    }
    m_pos = anfang;
    m_zeile = zeileAmAnfang;
    felder.clear();
    return Ergebnis::MehrText;
}

void CsvLeser::zeileLesen(std::vector<std::string_view> &felder)
{
    m_zeilennummer = m_zeile;
    for (;;) {
        if (m_daten[m_pos] == '"') {
            felder.push_back(feldInAnfuehrung(felder.size()));
        } else {
            // Made in place from the bounds: a view returned through memory stalls the store.
            const std::size_t anfang = m_pos;
            bisFeldende();
            felder.emplace_back(m_daten.data() + anfang, m_pos - anfang);
        }
        if (m_pos < m_daten.size() && m_daten[m_pos] == m_trenner) {
            ++m_pos;
            // A separator as the last byte still has an empty field after it: a; gives two fields.
            // Another turn of the loop would read past the end.
            if (m_pos >= m_daten.size()) {
                felder.emplace_back();
                return;
            }
            continue;
        }
        zeilenende();
        return;
    }
}

// Eight bytes at a time: fields are short, but a byte-by-byte loop is most of a row's cost.
void CsvLeser::bisFeldende()
{
    const char *d = m_daten.data();
    m_pos += Bytesuche::bisEinemVon(d + m_pos, d + m_daten.size(), m_trenner, '\n', '\r');
}

std::string_view CsvLeser::feldOhneAnfuehrung()
{
    const std::size_t anfang = m_pos;
    bisFeldende();
    return m_daten.substr(anfang, m_pos - anfang);
}

std::string &CsvLeser::puffer(std::size_t nummer)
{
    while (m_entquotet.size() <= nummer)
        m_entquotet.emplace_back();
    return m_entquotet[nummer];
}

bool CsvLeser::feldendeErreicht() const
{
    if (m_pos >= m_daten.size())
        return true;
    const char c = m_daten[m_pos];
    return c == m_trenner || c == '\n' || c == '\r';
}

// Text after the closing quote up to the separator is kept as it stands, as spreadsheets do.
std::string_view CsvLeser::feldInAnfuehrung(std::size_t nummer)
{
    const std::size_t beginn = m_zeile;
    const char *d = m_daten.data();
    const std::size_t n = m_daten.size();
    std::string &text = puffer(nummer);
    text.clear();
    bool kopiert = false;
    for (std::size_t anfang = m_pos + 1;;) {
        const void *q = anfang < n ? std::memchr(d + anfang, '"', n - anfang) : nullptr;
        // Without the closing quote the row's end is unknown; the position at the window's end
        // makes zeile() take the row back.
        if (!q && !m_ganz) {
            m_pos = n;
            throw MehrText{};
        }
        if (!q)
            throw Fehler(QStringLiteral("Zeile %1: Anführungszeichen nicht geschlossen").arg(beginn));
        const auto ende = static_cast<std::size_t>(static_cast<const char *>(q) - d);
        // Counts the breaks inside the quotes, CR LF once, at its LF. d[i + 1] stays in range
        // because the quote at `ende` comes after.
        for (std::size_t i = anfang; i < ende; ++i)
            if (d[i] == '\n' || (d[i] == '\r' && d[i + 1] != '\n'))
                ++m_zeile;
        // For "a""b" the first round finds the quote after a, followed by another: a and one quote
        // are copied and the search goes on at b. The next quote closes the field, a"b.
        if (ende + 1 < n && d[ende + 1] == '"') {
            text.append(d + anfang, ende - anfang);
            text.push_back('"');
            kopiert = true;
            anfang = ende + 2;
            continue;
        }
        m_pos = ende + 1;
        if (!kopiert && feldendeErreicht())
            return m_daten.substr(anfang, ende - anfang);
        text.append(d + anfang, ende - anfang);
        text.append(feldOhneAnfuehrung());
        return text;
    }
}
