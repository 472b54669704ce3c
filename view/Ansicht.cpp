#include "view/Ansicht.h"

#include "store/Zeichensatz.h"
#include "view/Listeneintrag.h"

Ansicht::Ansicht()
{
    kategorien.aufnehmen(Zeichensatz::kodieren(Alles));
    auswahl.push_back(AllesId);
}

std::size_t Ansicht::anzahlKnoten() const
{
    std::size_t n = baum.size();
    for (const Kategorieknoten &k : baum)
        n += k.programme.size();
    return n;
}

QString Ansicht::eintrag(std::size_t zeile) const
{
    return Listeneintrag::bilden(name(zeile), liste[zeile].index);
}

QStringList Ansicht::auswahlTexte() const
{
    QStringList texte;
    texte.reserve(static_cast<qsizetype>(auswahl.size()));
    for (const std::uint32_t id : auswahl)
        texte << kategorien.text(id);
    return texte;
}

long long Ansicht::zeileVonSatz(std::uint64_t index) const
{
    for (std::size_t z = 0; z < liste.size(); ++z)
        if (liste[z].index == index)
            return static_cast<long long>(z);
    return -1;
}
