/*
 * Builds the contents of a report from a view: which records it has, in which groups and in which
 * order. ausAnsicht reads the categories in one pass over the catalogue, closes it and does the
 * grouping in memory. The result keeps the file's state along with the indexes, so that later
 * readings can tell whether the indexes still hold.
 */
#include "bericht/Berichtsinhalt.h"

#include "store/Fehler.h"
#include "store/KatalogDatei.h"
#include "view/Ansicht.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <numeric>

namespace {

// Stands for "none" in three tables: a record not listed, a row without a known category, a
// category without a group.
constexpr std::uint32_t NichtGelistet = std::numeric_limits<std::uint32_t>::max();

// Each listed record's category, by one pass over the file.
std::vector<std::uint32_t> kategorienLesen(const Ansicht &ansicht, KatalogDatei &datei)
{
    std::vector<std::uint32_t> kategorieVon(ansicht.liste.size(), NichtGelistet);
    // The list turned round, from record index to row. With records 7 and 2 listed, zeileVon[7] is
    // 0 and zeileVon[2] is 1; the pass meets record 2 first and fills kategorieVon[1].
    std::vector<std::uint32_t> zeileVon(datei.anzahlSaetze(), NichtGelistet);
    for (std::size_t zeile = 0; zeile < ansicht.liste.size(); ++zeile)
        if (ansicht.liste[zeile].index < zeileVon.size())
            zeileVon[ansicht.liste[zeile].index] = static_cast<std::uint32_t>(zeile);
    TSatz satz;
    for (std::size_t index = 0; index < zeileVon.size(); ++index) {
        // Unlisted records are read too, since each reading moves on by one and index has to keep
        // step with the file.
        datei.naechsterLesen(satz);
        if (zeileVon[index] == NichtGelistet)
            continue;
        const std::uint32_t kategorie = ansicht.kategorien.finden(satz.Kategorie.bytes());
        // A category the view does not know leaves the row without one, and ausAnsicht then leaves
        // the record out.
        if (kategorie < ansicht.kategorien.anzahl())
            kategorieVon[zeileVon[index]] = kategorie;
    }
    return kategorieVon;
}

} // namespace

Berichtsinhalt Berichtsinhalt::ausAnsicht(const Ansicht &ansicht, const QString &pfad, const QString &sicht)
{
    KatalogDatei datei = KatalogDatei::oeffnen(pfad, KatalogDatei::Zugriff::Lesen);
    // A view whose state is still the default one has nothing to compare and is accepted.
    if (ansicht.stand != Dateistand{} && !datei.stand().gleicheDatei(ansicht.stand))
        throw Fehler(QStringLiteral("Der Katalog wurde inzwischen ersetzt."));
    const std::vector<std::uint32_t> kategorieVon = kategorienLesen(ansicht, datei);
    Berichtsinhalt inhalt;
    inhalt.pfad = pfad;
    inhalt.sicht = sicht;
    inhalt.zeitpunkt = QDateTime::currentDateTime();
    // The state of the file as just read, not the view's: this is what Berichtsquelle compares
    // with later.
    inhalt.stand = datei.stand();
    datei.schliessen();

    // Groups in the tree's order: a category's row there, those without one after them.
    std::vector<std::uint32_t> gruppeVon(ansicht.kategorien.anzahl(), NichtGelistet);
    std::vector<std::uint32_t> folge;
    for (const std::uint32_t kategorie : kategorieVon)
        if (kategorie != NichtGelistet && gruppeVon[kategorie] == NichtGelistet) {
            // Only a mark that the category has been seen, so that folge names it once; the real
            // group number follows after sorting.
            gruppeVon[kategorie] = 0;
            folge.push_back(kategorie);
        }
    // A category without a row in the tree ranks last. The stable sort keeps several of these in
    // the order in which the list first names them.
    const auto rang = [&](std::uint32_t k) {
        const long long zeile = k < ansicht.knotenZeile.size() ? ansicht.knotenZeile[k] : -1;
        return zeile < 0 ? std::numeric_limits<long long>::max() : zeile;
    };
    std::stable_sort(folge.begin(), folge.end(), [&](std::uint32_t a, std::uint32_t b) { return rang(a) < rang(b); });
    for (const std::uint32_t kategorie : folge) {
        gruppeVon[kategorie] = static_cast<std::uint32_t>(inhalt.gruppen.size());
        inhalt.gruppen.push_back({ansicht.kategorien.text(kategorie), {}});
    }
    // Going through the list from the top gives each group the list's order.
    for (std::size_t zeile = 0; zeile < ansicht.liste.size(); ++zeile)
        if (kategorieVon[zeile] != NichtGelistet)
            inhalt.gruppen[gruppeVon[kategorieVon[zeile]]].indexe.push_back(ansicht.liste[zeile].index);
    return inhalt;
}

std::size_t Berichtsinhalt::anzahl() const
{
    return std::accumulate(gruppen.begin(), gruppen.end(), std::size_t{0},
                           [](std::size_t n, const Berichtsgruppe &g) { return n + g.indexe.size(); });
}

QString Berichtsinhalt::kopfzeile() const
{
    return QStringLiteral("%1 · %2 · %3")
        .arg(QFileInfo(pfad).fileName(), sicht, zeitpunkt.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
}
