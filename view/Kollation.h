#pragma once

#include <QCollator>
#include <QStringView>

#include "view/GrosseSeiten.h"

class Namensverzeichnis;

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The German alphabetical orders of the view: the list and the category selector ignore case;
// the tree lets case decide only between texts that are otherwise equal.
// Each thread has one of its own: a collator promises to serve one thread at a time.
class Kollation {
public:
    // The calling thread's.
    static const Kollation &deutsch();

    bool listeKleiner(QStringView a, QStringView b) const;
    bool baumKleiner(QStringView a, QStringView b) const;
    // Negative, 0 or positive. The tree's order of names: the list's, and case between texts
    // the list holds equal, as the ranks below have it.
    int listeVergleich(QStringView a, QStringView b) const;
    int namenBaumVergleich(QStringView a, QStringView b) const;
    // The tree's collator alone.
    int baumVergleich(QStringView a, QStringView b) const;
    // The list's order of two texts given as file bytes (Windows-1252), decided as raenge()
    // decides it: by the characters' classes where they tell, else by the collator.
    int listeVergleichRoh(std::string_view a, std::string_view b) const;

    // Ranks of texts in both orders, from 0 without gaps; texts an order holds equal share one.
    struct Raenge {
        GrossesFeld<std::uint32_t> liste;
        std::uint32_t listenAnzahl = 0;
        GrossesFeld<std::uint32_t> baum;
        std::uint32_t baumAnzahl = 0;
        GrossesFeld<std::uint32_t> vertreter; // one text per list rank
    };
    // The tree's order only refines the list's, so the texts are sorted once, in the list's
    // order, and then only each run of texts the list holds equal is sorted again for the tree.
    // n texts cost about n log n comparisons. Indexed by the texts' ids. From `zweiFaedenAb`
    // texts on, they are laid out on two threads, and sorted and given their ranks on four,
    // each with the collators of its own thread.
    // The large arrays, the ranks too, come from `vorrat` if given.
    static constexpr std::size_t ZweiFaedenAb = 1u << 15;
    Raenge raenge(const Namensverzeichnis &texte, std::size_t zweiFaedenAb = ZweiFaedenAb,
                  Speichervorrat *vorrat = nullptr) const;

private:
    Kollation();

    QCollator m_ohneGrossKlein;
    QCollator m_mitGrossKlein;
};
