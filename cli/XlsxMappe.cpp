/*
 * Writes records as an xlsx sheet into a temporary file and then copies that file into an Ausgabe.
 * The constructor creates the workbook and its header, zeile() adds one row per record, and
 * abschliessen() closes the workbook before reading the file back. Rows go out strictly downwards,
 * with m_zeile as the next free row. After abschliessen() the workbook is gone, so no further row
 * may follow.
 */
#include "cli/XlsxMappe.h"

#include "cli/Ausgabe.h"
#include "cli/Datumstext.h"
#include "cli/Satzfelder.h"
#include "cli/Textumsetzung.h"
#include "store/Fehler.h"

#include <QDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <charconv>

namespace {

constexpr lxw_col_t IndexSpalte = 0;
constexpr lxw_col_t ErsteFeldspalte = 1;
// Behind the index and all fields stands one more column, holding the Datum as a real date besides
// its text.
constexpr lxw_col_t DatumsSpalte = ErsteFeldspalte + Satzfelder::Anzahl;
constexpr std::string_view DatumsSpaltenname = "Datum (Datum)";
// The most rows a sheet holds, the header included.
constexpr std::uint32_t Zeilengrenze = 1048576;

// Reports no error: without digits the result is 0, and the range must lie within `text`. Callers
// check the text first.
int zahl(std::string_view text, std::size_t von, std::size_t laenge)
{
    int wert = 0;
    std::from_chars(text.data() + von, text.data() + von + laenge, wert);
    return wert;
}

bool hex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// A spreadsheet reads "_xHHHH_" in a cell as the character HHHH; the library writes the control
// characters that way, so a field's own "_xHHHH_" must have its underscore written as "_x005F_".
// NUL, which ends a C string, becomes "_x0000_".
void zellentext(const std::string &utf8, std::string &ziel)
{
    ziel.clear();
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == '\0') {
            ziel.append("_x0000_");
            continue;
        }
        // Only the escape's first six characters are added here; the field's own underscore
        // follows and closes it. "_x0041_" becomes "_x005F_x0041_", which is shown as "_x0041_"
        // and not as "A".
        if (c == '_' && i + 6 < utf8.size() && utf8[i + 1] == 'x' && hex(utf8[i + 2]) && hex(utf8[i + 3])
            && hex(utf8[i + 4]) && hex(utf8[i + 5]) && utf8[i + 6] == '_')
            ziel.append("_x005F");
        ziel.push_back(c);
    }
}

} // namespace

XlsxMappe::XlsxMappe() : m_datei(QDir(Ausgabe::zwischenOrdner()).filePath(QStringLiteral("tlm-XXXXXX.xlsx")))
{
    // Opening creates the file and settles its name, which the library needs below.
    if (!m_datei.open())
        throw Fehler(QStringLiteral("Keine temporäre Datei für die Tabelle: %1").arg(m_datei.errorString()));
    const QByteArray name = QFile::encodeName(m_datei.fileName());
    QByteArray ordner = QFile::encodeName(Ausgabe::zwischenOrdner());
    lxw_workbook_options optionen{};
    // Keeps only the current row in memory, however many records come; in return an earlier row
    // can't be written to again.
    optionen.constant_memory = LXW_TRUE;
    optionen.tmpdir = ordner.data();
    // ZIP64 lifts the 4 GiB limit of a plain ZIP container.
    optionen.use_zip64 = LXW_TRUE;
    m_mappe = workbook_new_opt(name.constData(), &optionen);
    if (!m_mappe)
        throw Fehler(QStringLiteral("Die Tabelle kann nicht angelegt werden."));
    m_blatt = workbook_add_worksheet(m_mappe, "Katalog");
    m_kopfformat = workbook_add_format(m_mappe);
    format_set_bold(m_kopfformat);
    m_datumsformat = workbook_add_format(m_mappe);
    format_set_num_format(m_datumsformat, "dd.mm.yyyy");
    spaltenbreiten();
    kopf();
}

XlsxMappe::~XlsxMappe()
{
    if (m_mappe)
        workbook_close(m_mappe); // only after a failure; the file is thrown away with m_datei
}

void XlsxMappe::spaltenbreiten()
{
    worksheet_set_column(m_blatt, IndexSpalte, IndexSpalte, 8, nullptr);
    for (std::size_t f = 0; f < Satzfelder::Anzahl; ++f) {
        // The width follows the field's capacity within bounds: 4 gives 12, 30 stays 30, 200 gives
        // 60.
        const auto breite = static_cast<double>(std::clamp<std::size_t>(Satzfelder::Kapazitaet[f], 12, 60));
        const auto spalte = static_cast<lxw_col_t>(ErsteFeldspalte + f);
        worksheet_set_column(m_blatt, spalte, spalte, breite, nullptr);
    }
    worksheet_set_column(m_blatt, DatumsSpalte, DatumsSpalte, 14, nullptr);
}

void XlsxMappe::kopf()
{
    // The library takes C strings, so the names handed over with data() must end in a NUL.
    pruefen(worksheet_write_string(m_blatt, 0, IndexSpalte, Satzfelder::IndexName.data(), m_kopfformat));
    for (std::size_t f = 0; f < Satzfelder::Anzahl; ++f)
        pruefen(worksheet_write_string(m_blatt, 0, static_cast<lxw_col_t>(ErsteFeldspalte + f),
                                       Satzfelder::Namen[f].data(), m_kopfformat));
    pruefen(worksheet_write_string(m_blatt, 0, DatumsSpalte, DatumsSpaltenname.data(), m_kopfformat));
    worksheet_freeze_panes(m_blatt, 1, 0);
    m_zeile = 1;
}

void XlsxMappe::zeile(const TSatz &satz, std::uint64_t index)
{
    // Rows count from 0 with the header at 0, so the last record goes into row 1048575, and the
    // message names that many records.
    if (m_zeile >= Zeilengrenze)
        throw Fehler(QStringLiteral("Mehr als %1 Sätze passen nicht in ein Tabellenblatt.").arg(Zeilengrenze - 1));
    pruefen(worksheet_write_number(m_blatt, m_zeile, IndexSpalte, static_cast<double>(index), nullptr));
    for (std::size_t f = 0; f < Satzfelder::Anzahl; ++f) {
        // alsUtf8() appends, so the last field's text must go first; both buffers are members and
        // keep their memory from field to field.
        m_utf8.clear();
        Textumsetzung::alsUtf8(Satzfelder::bytes(satz, f), m_utf8);
        zellentext(m_utf8, m_text);
        // An empty field gets no cell at all.
        if (!m_text.empty())
            pruefen(worksheet_write_string(m_blatt, m_zeile, static_cast<lxw_col_t>(ErsteFeldspalte + f),
                                           m_text.c_str(), nullptr));
    }
    const std::string_view datum = Satzfelder::bytes(satz, Satzfelder::Datum);
    // A Datum that is not valid leaves only this column empty; its text already stands in the
    // field's own. "05.11.1987" is cut at 6, 3 and 0 into 1987, 11 and 5, the order lxw_datetime
    // wants.
    if (Datumstext::gueltig(datum)) {
        lxw_datetime tag{zahl(datum, 6, 4), zahl(datum, 3, 2), zahl(datum, 0, 2), 0, 0, 0};
        pruefen(worksheet_write_datetime(m_blatt, m_zeile, DatumsSpalte, &tag, m_datumsformat));
    }
    ++m_zeile;
}

void XlsxMappe::abschliessen(Ausgabe &aus)
{
    // The last row written; with no records this is the header row 0.
    worksheet_autofilter(m_blatt, 0, 0, m_zeile - 1, DatumsSpalte);
    // workbook_close frees the workbook even when it fails, so the member is emptied before the
    // check; otherwise the destructor would close it a second time.
    const lxw_error fehler = workbook_close(std::exchange(m_mappe, nullptr));
    pruefen(fehler);
    m_datei.seek(0);
    std::string &puffer = aus.puffer();
    // Each round adds 64 KiB to the buffer and cuts it back to what was read. A failed read (-1)
    // counts as 0 there, so the buffer is in order before the throw. The old size is asked anew
    // each time, as the buffer may change between rounds.
    for (;;) {
        const std::size_t alt = puffer.size();
        puffer.resize(alt + (1 << 16));
        const qint64 gelesen = m_datei.read(puffer.data() + alt, 1 << 16);
        puffer.resize(alt + static_cast<std::size_t>(std::max<qint64>(gelesen, 0)));
        if (gelesen < 0)
            throw Fehler(QStringLiteral("Die Tabelle kann nicht gelesen werden: %1").arg(m_datei.errorString()));
        if (gelesen == 0)
            break;
        aus.weiter();
    }
    aus.abschliessen();
}

// Turns the library's error codes into a Fehler; LXW_NO_ERROR passes without effect.
void XlsxMappe::pruefen(int fehler) const
{
    if (fehler != LXW_NO_ERROR)
        throw Fehler(QStringLiteral("Die Tabelle kann nicht geschrieben werden (%1).")
                         .arg(QString::fromUtf8(lxw_strerror(static_cast<lxw_error>(fehler)))));
}
