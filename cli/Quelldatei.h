#pragma once

#include <QString>

#include <cstddef>
#include <string_view>

// A file read whole into memory through the store's file system seam, such as the CSV file of
// an import. Only a regular file is read. The memory is taken from the system in one piece with
// its pages in place, so that a large file costs no page fault per page. Throws DateiFehler.
class Quelldatei {
public:
    static Quelldatei lesen(const QString &pfad);

    Quelldatei(Quelldatei &&anderes) noexcept;
    Quelldatei(const Quelldatei &) = delete;
    Quelldatei &operator=(const Quelldatei &) = delete;
    Quelldatei &operator=(Quelldatei &&) = delete;
    ~Quelldatei();

    std::string_view text() const { return {m_daten, m_laenge}; }

private:
    Quelldatei() = default;
    void platz(std::size_t bytes);

    char *m_daten = nullptr;
    std::size_t m_laenge = 0;
    std::size_t m_platz = 0;
};
