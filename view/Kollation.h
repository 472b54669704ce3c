#pragma once

#include <QCollator>
#include <QString>

#include <vector>

// The German alphabetical orders of the view: the list and the category selector ignore case;
// the tree lets case decide only between texts that are otherwise equal.
class Kollation {
public:
    static const Kollation &deutsch();

    bool listeKleiner(const QString &a, const QString &b) const;
    bool baumKleiner(const QString &a, const QString &b) const;

    // Ranks for texts in one of the two orders: texts that the order holds equal share a rank.
    // Built from sort keys, so that n texts cost n key computations and n log n byte compares.
    std::vector<std::uint32_t> listenRaenge(const std::vector<QString> &texte) const;
    std::vector<std::uint32_t> baumRaenge(const std::vector<QString> &texte) const;

private:
    Kollation();
    static std::vector<std::uint32_t> raenge(const QCollator &c, const std::vector<QString> &texte);

    QCollator m_ohneGrossKlein;
    QCollator m_mitGrossKlein;
};
