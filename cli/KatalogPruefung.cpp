#include "cli/KatalogPruefung.h"

#include "cli/Datumstext.h"
#include "cli/Satzfelder.h"
#include "store/KatalogDatei.h"
#include "store/Zeichensatz.h"
#include "view/Listeneintrag.h"

namespace {

QString feldname(std::size_t feld)
{
    return QString::fromLatin1(Satzfelder::Namen[feld].data(), qsizetype(Satzfelder::Namen[feld].size()));
}

QString undefinierteBytes(std::string_view roh)
{
    QStringList bytes;
    for (const char c : roh) {
        const auto b = static_cast<unsigned char>(c);
        if (Zeichensatz::undefiniert(b))
            bytes << QStringLiteral("0x") + QString::number(b, 16).toUpper();
    }
    return bytes.join(QStringLiteral(", "));
}

} // namespace

QString KatalogPruefung::Ergebnis::zusammenfassung() const
{
    const QString saetzeText = saetze == 1 ? QStringLiteral("1 Satz") : QStringLiteral("%1 Sätze").arg(saetze);
    if (befunde.isEmpty())
        return QStringLiteral("%1 geprüft, keine Befunde.").arg(saetzeText);
    const QString befundText
        = befunde.size() == 1 ? QStringLiteral("1 Befund") : QStringLiteral("%1 Befunde").arg(befunde.size());
    return QStringLiteral("%1 geprüft, %2.").arg(saetzeText, befundText);
}

void KatalogPruefung::satzPruefen(const TSatz &satz, std::uint64_t index, QStringList &befunde)
{
    const QString satzText = QStringLiteral("Satz %1: ").arg(index);
    for (std::size_t f = 0; f < Satzfelder::Anzahl; ++f) {
        if (const std::uint8_t laenge = Satzfelder::laengenbyte(satz, f); laenge > Satzfelder::Kapazitaet[f])
            befunde << satzText
                           + QStringLiteral("Längenbyte von %1 ist %2, mehr als die %3 Zeichen des Feldes")
                                 .arg(feldname(f))
                                 .arg(laenge)
                                 .arg(Satzfelder::Kapazitaet[f]);
    }
    if (satz.ProgrammName.text().contains(Listeneintrag::Schluesseltrenner))
        befunde << satzText
                       + QStringLiteral("ProgrammName „%1“ enthält „%2“")
                             .arg(satz.ProgrammName.text(), Listeneintrag::Schluesseltrenner);
    for (std::size_t f = 0; f < Satzfelder::Anzahl; ++f) {
        if (const QString bytes = undefinierteBytes(Satzfelder::bytes(satz, f)); !bytes.isEmpty())
            befunde
                << satzText
                       + QStringLiteral("%1 enthält in Windows-1252 undefinierte Bytes: %2").arg(feldname(f), bytes);
    }
    if (!Datumstext::gueltig(satz.Datum.bytes()))
        befunde << satzText + QStringLiteral("Datum „%1“ hat nicht die Form TT.MM.JJJJ").arg(satz.Datum.text());
}

KatalogPruefung::Ergebnis KatalogPruefung::pruefen(const QString &pfad)
{
    KatalogDatei datei = KatalogDatei::oeffnen(pfad, KatalogDatei::Zugriff::Lesen);
    Ergebnis e;
    e.saetze = datei.anzahlSaetze();
    TSatz satz;
    for (std::uint64_t index = 0; index < e.saetze; ++index) {
        datei.naechsterLesen(satz);
        satzPruefen(satz, index, e.befunde);
    }
    if (const std::uint64_t rest = datei.groesseInBytes() % SatzGroesse; rest > 0)
        e.befunde << QStringLiteral("Dateiende: Rest von %1 Bytes nach dem letzten ganzen Satz").arg(rest);
    datei.schliessen();
    return e;
}
