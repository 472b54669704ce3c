/*
 * Reads a catalogue from the first record to the last and writes a line of text for each
 * irregularity. pruefen drives the pass: satzPruefen appends a record's lines to the output's
 * buffer and returns their number, while the same record goes to a Katalogerkennung that judges
 * the file as a whole. The leftover bytes at the end and that judgement follow after the records,
 * and both can add to the count of findings.
 */
#include "cli/KatalogPruefung.h"

#include "cli/Ausgabe.h"
#include "cli/Datumstext.h"
#include "cli/Satzfelder.h"
#include "cli/Textumsetzung.h"
#include "store/KatalogDatei.h"
#include "store/Katalogerkennung.h"
#include "store/Zeichensatz.h"
#include "view/Listeneintrag.h"

#include <array>
#include <charconv>

namespace {

// A file of zero bytes holds a finding in every record: each must cost a few appends, no
// allocation and no codec.
class Befundzeilen {
public:
    Befundzeilen(std::uint64_t index, std::string &ziel) : m_index(index), m_ziel(ziel) {}

    // Starts a finding: writes a prefix such as "Satz 7: ", counts it and hands back the target
    // for the rest of the line. Call it once per finding, since the count becomes satzPruefen's
    // result; the caller appends the text and the newline.
    std::string &neu()
    {
        m_ziel.append("Satz ");
        // The largest 64-bit value has 20 digits, so to_chars cannot run out of room and its error
        // code needs no test.
        char zahl[24];
        m_ziel.append(zahl, static_cast<std::size_t>(std::to_chars(zahl, zahl + sizeof zahl, m_index).ptr - zahl));
        m_ziel.append(": ");
        ++m_anzahl;
        return m_ziel;
    }
    std::size_t anzahl() const { return m_anzahl; }

private:
    std::uint64_t m_index;
    std::string &m_ziel;
    std::size_t m_anzahl = 0;
};

void zahl(std::uint64_t wert, std::string &ziel)
{
    char text[24];
    ziel.append(text, static_cast<std::size_t>(std::to_chars(text, text + sizeof text, wert).ptr - text));
}

// Filled once during static initialisation, so that testing a character costs an array access
// instead of a call.
const std::array<bool, 256> Undefiniert = [] {
    std::array<bool, 256> u{};
    for (int b = 0; b < 256; ++b)
        u[static_cast<std::size_t>(b)] = Zeichensatz::undefiniert(static_cast<unsigned char>(b));
    return u;
}();

bool hatUndefinierte(std::string_view roh)
{
    for (const char c : roh)
        if (Undefiniert[static_cast<unsigned char>(c)])
            return true;
    return false;
}

// Lists the bytes in order of appearance, repeats included. For 0x81 the digits are 8 (b >> 4) and
// 1 (b & 15); two of them give "0x81, 0x81".
void undefinierteBytes(std::string_view roh, std::string &ziel)
{
    static const char hex[] = "0123456789ABCDEF";
    bool erstes = true;
    for (const char c : roh) {
        const auto b = static_cast<unsigned char>(c);
        if (!Undefiniert[b])
            continue;
        ziel.append(erstes ? "0x" : ", 0x");
        ziel.push_back(hex[b >> 4]);
        ziel.push_back(hex[b & 15]);
        erstes = false;
    }
}

// Converted on the first call and kept, so that the search in each record's name needs no
// conversion from QString.
const std::string &trenner()
{
    static const std::string t = Listeneintrag::Schluesseltrenner.toStdString();
    return t;
}

} // namespace

QString KatalogPruefung::Ergebnis::zusammenfassung() const
{
    const QString saetzeText = saetze == 1 ? QStringLiteral("1 Satz") : QStringLiteral("%1 Sätze").arg(saetze);
    if (befunde == 0)
        return QStringLiteral("%1 geprüft, keine Befunde.").arg(saetzeText);
    const QString befundText = befunde == 1 ? QStringLiteral("1 Befund") : QStringLiteral("%1 Befunde").arg(befunde);
    return QStringLiteral("%1 geprüft, %2.").arg(saetzeText, befundText);
}

std::size_t KatalogPruefung::satzPruefen(const TSatz &satz, std::uint64_t index, std::string &ziel)
{
    Befundzeilen befund(index, ziel);
    for (std::size_t f = 0; f < Satzfelder::Anzahl; ++f) {
        if (const std::uint8_t laenge = Satzfelder::laengenbyte(satz, f); laenge > Satzfelder::Kapazitaet[f]) {
            std::string &z = befund.neu();
            z.append("Längenbyte von ").append(Satzfelder::Namen[f]).append(" ist ");
            zahl(laenge, z);
            z.append(", mehr als die ");
            zahl(Satzfelder::Kapazitaet[f], z);
            z.append(" Zeichen des Feldes\n");
        }
    }
    // "~" is one byte in Windows-1252 and stands for itself.
    const std::string_view name = Satzfelder::bytes(satz, Satzfelder::ProgrammName);
    if (name.find(trenner()) != std::string_view::npos) {
        std::string &z = befund.neu();
        z.append("ProgrammName „");
        Textumsetzung::alsUtf8(name, z);
        z.append("“ enthält „").append(trenner()).append("“\n");
    }
    // A field counts as one finding however many undefined bytes it holds; the line names them
    // all.
    for (std::size_t f = 0; f < Satzfelder::Anzahl; ++f) {
        if (const std::string_view roh = Satzfelder::bytes(satz, f); hatUndefinierte(roh)) {
            std::string &z = befund.neu();
            z.append(Satzfelder::Namen[f]).append(" enthält in Windows-1252 undefinierte Bytes: ");
            undefinierteBytes(roh, z);
            z.push_back('\n');
        }
    }
    if (const std::string_view datum = Satzfelder::bytes(satz, Satzfelder::Datum); !Datumstext::gueltig(datum)) {
        std::string &z = befund.neu();
        z.append("Datum „");
        Textumsetzung::alsUtf8(datum, z);
        z.append("“ hat nicht die Form TT.MM.JJJJ\n");
    }
    return befund.anzahl();
}

KatalogPruefung::Ergebnis KatalogPruefung::pruefen(const QString &pfad, Ausgabe &aus)
{
    KatalogDatei datei = KatalogDatei::oeffnen(pfad, KatalogDatei::Zugriff::Lesen);
    Ergebnis e;
    e.saetze = datei.anzahlSaetze();
    Katalogerkennung erkennung;
    TSatz satz;
    for (std::uint64_t index = 0; index < e.saetze; ++index) {
        datei.naechsterLesen(satz);
        e.befunde += satzPruefen(satz, index, aus.puffer());
        erkennung.saetzeAufnehmen(reinterpret_cast<const char *>(&satz), 1, index);
        // Called after each record, so that the output can pass its buffer on instead of gathering
        // the findings of the whole file.
        aus.weiter();
    }
    if (const std::uint64_t rest = datei.groesseInBytes() % SatzGroesse; rest > 0) {
        aus.puffer().append("Dateiende: Rest von ");
        zahl(rest, aus.puffer());
        aus.puffer().append(" Bytes nach dem letzten ganzen Satz\n");
        ++e.befunde;
        // The fragment gets the index after the last whole record: with two records and 5 bytes
        // left over, rest is 5 and the index is 2, as records count from 0.
        erkennung.fragmentAufnehmen(datei.fragmentLesen(), e.saetze);
    }
    // The verdict every writing command acts on, with the first place that decides it.
    if (!erkennung.katalog()) {
        aus.puffer()
            .append("Kein Talmiro-Katalog, zuerst erkannt an: ")
            .append(erkennung.stelle().toStdString())
            .append("\n");
        ++e.befunde;
    }
    // Completing the output is left to the caller, which still appends the summary.
    datei.schliessen();
    return e;
}
