#pragma once

#include "store/Fehler.h"

#include <QString>

#include <cstddef>
#include <string_view>
#include <vector>

// The text of an import's source, read piece by piece into one buffer that serves again and
// again: a file of any size costs the same memory, and none is taken fresh (the system clears
// every page it hands out) after the first piece. The reader works on a window of the text,
// gives up what it has finished and reads on. A file is read through the store's file system
// seam, and only a regular file is read. Failures throw Lesefehler naming the file.
class Quelltext {
public:
    struct Lesefehler : Fehler {
        using Fehler::Fehler;
    };

    static constexpr std::size_t Stueck = std::size_t(1) << 20;

    // The file at `pfad`, read `stueck` bytes at a time (more while a row does not fit).
    static Quelltext datei(const QString &pfad, std::size_t stueck = Stueck);
    // A text at hand, whole in the window from the start; it must outlive this object.
    static Quelltext text(std::string_view text);

    Quelltext(Quelltext &&anderes) noexcept;
    Quelltext(const Quelltext &) = delete;
    Quelltext &operator=(const Quelltext &) = delete;
    Quelltext &operator=(Quelltext &&) = delete;
    ~Quelltext();

    // The bytes read and not given up yet.
    std::string_view fenster() const;
    // Whether the window reaches the end of the text.
    bool ganz() const { return m_ganz; }
    // Gives up the window's first `verbraucht` bytes and reads on: the window then holds what
    // it kept and at least as many bytes again, unless the text ends first.
    void weiterlesen(std::size_t verbraucht);
    // The window from the start of the text again.
    void zumAnfang();
    // Closes the file, reporting a failure; the window stays.
    void schliessen();

private:
    Quelltext(QString pfad, int fd, std::string_view text);
    [[noreturn]] void fehler(long long rc) const;
    void fuellen();

    QString m_pfad;
    int m_fd = -1;           // -1 for a text at hand
    std::string_view m_text; // a text at hand
    std::vector<char> m_puffer;
    std::size_t m_anfang = 0; // the window in the buffer, or in the text
    std::size_t m_ende = 0;
    bool m_ganz = false;
};
