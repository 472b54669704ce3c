#pragma once

#include <QString>

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

// Each distinct text once, as its file bytes, under a small number. A catalogue repeats its
// program names and categories many times; the view refers to them by number.
class Namensverzeichnis {
public:
    static constexpr std::uint32_t Fehlt = UINT32_MAX;

    std::uint32_t aufnehmen(std::string_view roh);
    std::uint32_t finden(std::string_view roh) const;
    std::string_view bytes(std::uint32_t id) const { return m_texte[id]; }
    QString text(std::uint32_t id) const;
    std::size_t anzahl() const { return m_texte.size(); }

private:
    std::deque<std::string> m_texte; // a deque never moves its elements: the keys below stay valid
    std::unordered_map<std::string_view, std::uint32_t> m_ids;
};
