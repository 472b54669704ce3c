#include "view/Kollation.h"

#include <QLocale>

#include <algorithm>
#include <numeric>

Kollation::Kollation()
    : m_ohneGrossKlein(QLocale(QLocale::German, QLocale::Germany)),
      m_mitGrossKlein(QLocale(QLocale::German, QLocale::Germany))
{
    m_ohneGrossKlein.setCaseSensitivity(Qt::CaseInsensitive);
    m_mitGrossKlein.setCaseSensitivity(Qt::CaseSensitive);
}

const Kollation &Kollation::deutsch()
{
    static const Kollation k;
    return k;
}

bool Kollation::listeKleiner(const QString &a, const QString &b) const
{
    return m_ohneGrossKlein.compare(a, b) < 0;
}

bool Kollation::baumKleiner(const QString &a, const QString &b) const
{
    return m_mitGrossKlein.compare(a, b) < 0;
}

std::vector<std::uint32_t> Kollation::listenRaenge(const std::vector<QString> &texte) const
{
    return raenge(m_ohneGrossKlein, texte);
}

std::vector<std::uint32_t> Kollation::baumRaenge(const std::vector<QString> &texte) const
{
    return raenge(m_mitGrossKlein, texte);
}

std::vector<std::uint32_t> Kollation::raenge(const QCollator &c, const std::vector<QString> &texte)
{
    std::vector<QCollatorSortKey> schluessel;
    schluessel.reserve(texte.size());
    for (const QString &t : texte)
        schluessel.push_back(c.sortKey(t));

    std::vector<std::uint32_t> folge(texte.size());
    std::iota(folge.begin(), folge.end(), 0u);
    std::sort(folge.begin(), folge.end(), [&](std::uint32_t a, std::uint32_t b) {
        return schluessel[a].compare(schluessel[b]) < 0;
    });

    std::vector<std::uint32_t> rang(texte.size());
    std::uint32_t aktuell = 0;
    for (std::size_t i = 0; i < folge.size(); ++i) {
        if (i > 0 && schluessel[folge[i - 1]].compare(schluessel[folge[i]]) != 0)
            ++aktuell;
        rang[folge[i]] = aktuell;
    }
    return rang;
}
