#pragma once

#include "cli/CsvLeser.h"
#include "cli/Quelltext.h"
#include "cli/Satzbau.h"
#include "cli/Satzfelder.h"
#include "cli/Vorausleser.h"
#include "store/Fehler.h"
#include "store/TSatz.h"

#include <QDate>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Records from a CSV file as a spreadsheet saves it: UTF-8 with or without byte order mark,
// else Windows-1252, or UTF-16 or UTF-32 with byte order mark (Quelltext reads it as UTF-8);
// ";", "," or TAB as separator, whichever the header row is made of (";" on a tie); columns
// found by their header names in any order ("Index" and unknown ones ignored, a missing one
// empty). Every row must pass the editor's checks and fit its fields in Windows-1252 with
// nothing cut or replaced; the first that does not fails the whole import. A Datum of the form
// dd.mm.yyyy is kept, any other becomes the day of the import (each row where a given Datum was
// replaced is told to the Datumsersatz that stands). Rows with no text at all are skipped.
class CsvImport {
public:
    // Reads the header of `text`. Throws Fehler.
    CsvImport(Quelltext text, const QDate &heute);

    // Checks every row; the records of all, in the text's order. Throws Fehler naming the line of
    // the first row that is refused, with the reason.
    std::vector<TSatz> alleLesen();

    // All records of the text, in its order.
    static std::vector<TSatz> saetze(std::string_view daten, const QDate &heute);

    // The records of the next rows, up to `platz` of them, into `ziel`; 0 after the last. Throws
    // Fehler naming the line of a refused row, Satzbau::KeinUtf8 when the text is found not to
    // be UTF-8 after all: then the records so far are void, and alsWindows1252() starts again.
    std::size_t lesen(TSatz *ziel, std::size_t platz);
    // Reads the text again from its start, as Windows-1252.
    void alsWindows1252();

private:
    using Kodierung = Satzbau::Kodierung;
    using KeinUtf8 = Satzbau::KeinUtf8;

    // A window of at least this many bytes from a row on is read in two parts, the back one by
    // the Vorausleser.
    static constexpr std::size_t Teilungsgrenze = std::size_t(64) << 10;

    // The text read again from its start, and its header.
    void zumAnfang();
    std::string_view vonAnfangAn();
    void kopfSuchen();
    // The record of the next row; false after the last.
    bool naechster(TSatz &satz);
    bool naechsterSatz(TSatz &satz);
    // The next window of the text, from the row that did not fit the last one.
    void nachladen();
    // After a refused row: whether the text was UTF-8 throughout, as assumed so far.
    void alsUtf8Bestaetigen(std::size_t zeilenAnfang);
    // The separator the header is made of; the header is then whole in the window.
    char trennerErkennen();
    void kopfLesen();
    // The back part of the window from the row at `anfang`: handed to the Vorausleser, taken
    // over when the rows read here reach it at `anfang`, or left.
    void teilStarten(std::size_t anfang);
    void teilAbschliessen(std::size_t anfang);
    void teilAbbrechen();
    void vorratDatumMelden();

    Quelltext m_text;
    char m_trenner = ';';
    CsvLeser m_leser;
    Satzbau::Regeln m_regeln;
    Satzbau m_bau;
    // Reused row by row: a million rows allocate nothing.
    std::vector<std::string_view> m_zeile;

    // Made at the first window worth two parts; gone before the text it reads.
    std::unique_ptr<Vorausleser> m_voraus;
    bool m_teilLaeuft = false;
    std::size_t m_teilAnfang = 0;     // where the back part begins in the window
    std::size_t m_teilenAb = 0;       // no part is started before this position in the window
    std::size_t m_vorratGenommen = 0; // of the stock of the part taken over
    std::size_t m_vorratAnzahl = 0;
    std::size_t m_vorratZeile = 0;     // the line on which the part taken over begins
    std::size_t m_meldungGenommen = 0; // of its replaced dates
};
