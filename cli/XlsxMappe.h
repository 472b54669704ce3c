#pragma once

#include "store/TSatz.h"

#include <QTemporaryFile>

#include <cstdint>

class Ausgabe;
struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// A spreadsheet workbook of the records in which every field is a text cell, so that a
// spreadsheet keeps "1.0", "12,50 €" and "01.02.2003" as they stand; a valid date is in addition
// a real date cell in a column of its own, for sorting. The header row stays in view. The
// workbook is written row by row into a temporary file (the library keeps no more than a row
// in memory) and handed to the output when whole. Throws Fehler.
class XlsxMappe {
public:
    XlsxMappe();
    ~XlsxMappe();
    XlsxMappe(const XlsxMappe &) = delete;
    XlsxMappe &operator=(const XlsxMappe &) = delete;

    void zeile(const TSatz &satz, std::uint64_t index);
    void abschliessen(Ausgabe &aus);

private:
    void kopf();
    void spaltenbreiten();
    void pruefen(int fehler) const;

    QTemporaryFile m_datei;
    lxw_workbook *m_mappe = nullptr;
    lxw_worksheet *m_blatt = nullptr;
    lxw_format *m_kopfformat = nullptr;
    lxw_format *m_datumsformat = nullptr;
    std::uint32_t m_zeile = 0;
    std::string m_utf8;
    std::string m_text;
};
