#pragma once

#include "cli/Satzfelder.h"
#include "store/TSatz.h"

#include <QDate>
#include <QString>

#include <array>
#include <string>
#include <string_view>
#include <vector>

// Records from a CSV file as a spreadsheet saves it: UTF-8 with or without byte order mark,
// else Windows-1252; ";" or "," as separator, whichever the header row is made of; columns
// found by their header names in any order ("Index" and unknown ones ignored, a missing one
// empty). Every row must pass the editor's checks and fit its fields in Windows-1252 with
// nothing cut or replaced; the first that does not fails the whole import. A Datum of the form
// dd.mm.yyyy is kept, any other becomes the day of the import. Rows with no text at all are
// skipped.
class CsvImport {
public:
    explicit CsvImport(const QDate &heute);

    // The records of the whole text, in its order. Throws Fehler naming the line of the first
    // row that is refused, with the reason.
    std::vector<TSatz> saetze(std::string_view daten) const;

    // The command: reads `quelle`, checks every row, creates `katalog` when missing and
    // appends all records at once, or none. How many were appended. Throws Fehler naming
    // `quelle` for the source, DateiFehler for the catalogue.
    static std::size_t importieren(const QString &katalog, const QString &quelle, const QDate &heute);

private:
    enum class Kodierung { Utf8, Windows1252 };
    using Spalten = std::array<int, Satzfelder::Anzahl>; // field -> column, -1 when missing

    static char trennerErkennen(std::string_view daten);
    static Spalten spaltenLesen(const std::vector<std::string_view> &kopf);
    // The field's bytes in `ziel`, or the reason it cannot be stored.
    QString feldUmsetzen(std::string_view feld, std::size_t nummer, Kodierung kodierung, std::string &ziel) const;
    QString satzBilden(const std::vector<std::string_view> &zeile, const Spalten &spalten, Kodierung kodierung,
                       TSatz &satz) const;

    std::string m_heute; // the import's date as a record holds it
    mutable std::array<std::string, Satzfelder::Anzahl> m_felder; // converted bytes, reused row by row
};
