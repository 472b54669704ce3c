#include "cli/Datumsersatz.h"

#include "store/Zeichensatz.h"

namespace {

// Only the import's thread tells: the records read ahead are told when they are taken.
Datumsersatz *aktueller = nullptr;

// A Datum is not limited in length: the notice shows its start.
constexpr std::size_t Gezeigt = 40;

} // namespace

Datumsersatz::Datumsersatz(Melder melder) : m_melder(std::move(melder)), m_vorher(aktueller)
{
    aktueller = this;
}

Datumsersatz::~Datumsersatz()
{
    aktueller = m_vorher;
}

void Datumsersatz::melden(std::size_t zeile, std::string_view datum)
{
    Datumsersatz *e = aktueller;
    if (!e || zeile <= e->m_bisZeile)
        return;
    e->m_bisZeile = zeile;
    ++e->m_anzahl;
    QString text = Zeichensatz::dekodieren(datum.substr(0, Gezeigt));
    for (QChar &c : text)
        if (c.unicode() < 0x20)
            c = u' ';
    if (datum.size() > Gezeigt)
        text += QChar(0x2026);
    e->m_melder(QStringLiteral("Zeile %1: Datum »%2« ungültig, heutiges Datum eingesetzt").arg(zeile).arg(text));
}
