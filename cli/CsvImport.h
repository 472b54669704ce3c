#pragma once

#include "cli/CsvLeser.h"
#include "cli/Quelltext.h"
#include "cli/Satzfelder.h"
#include "store/Fehler.h"
#include "store/TSatz.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>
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
    // Reads the header of `text`. Throws Fehler.
    CsvImport(Quelltext text, const QDate &heute);

    // Checks every row; the records of all, in the text's order. Throws Fehler naming the line of
    // the first row that is refused, with the reason.
    std::vector<TSatz> alleLesen();

    // All records of the text, in its order.
    static std::vector<TSatz> saetze(std::string_view daten, const QDate &heute);

    // The command: reads `quelle`, creates `katalog` when missing and appends the records of
    // all rows, each checked as it is read, or none. How many were appended. Throws Fehler naming
    // `quelle` for the source, DateiFehler for the catalogue.
    static std::size_t importieren(const QString &katalog, const QString &quelle, const QDate &heute);

private:
    enum class Kodierung { Utf8, Windows1252 };
    using Spalten = std::array<int, Satzfelder::Anzahl>; // field -> column, -1 when missing

    struct KeinUtf8 {}; // the text turned out not to be UTF-8: read it as Windows-1252

    // The text read again from its start, and its header.
    void zumAnfang();
    std::string_view vonAnfangAn();
    void kopfSuchen();
    // Appends the records of all rows to `katalog`; a refused row is kept in `abgewiesen`.
    std::size_t anhaengenAn(const QString &katalog, std::optional<Fehler> &abgewiesen);
    // The record of the next row; false after the last.
    bool naechster(TSatz &satz);
    // The next window of the text, from the row that did not fit the last one.
    void nachladen();
    // After a refused row: whether the text was UTF-8 throughout, as assumed so far.
    void alsUtf8Bestaetigen(std::size_t zeilenAnfang);
    // The separator the header is made of; the header is then whole in the window.
    char trennerErkennen();
    void kopfLesen();
    // The field's bytes in m_felder, or the reason it cannot be stored.
    QString feldUmsetzen(std::string_view feld, std::size_t nummer);
    QString satzBilden(TSatz &satz);

    Quelltext m_text;
    bool m_bom = false;
    Kodierung m_kodierung = Kodierung::Utf8;
    CsvLeser m_leser;
    Spalten m_spalten{};
    std::size_t m_breite = 0; // columns of the header
    std::string m_heute;      // the import's date as a record holds it

    // Reused row by row: a million rows allocate nothing.
    std::vector<std::string_view> m_zeile;
    // Each field's Windows-1252 bytes: in the text, or converted into its buffer.
    std::array<std::string_view, Satzfelder::Anzahl> m_felder;
    std::array<std::string, Satzfelder::Anzahl> m_puffer;
    std::string m_umbrochen;
    QString m_kategorie;
    QString m_name;
};
