#pragma once

#include "cli/Umkodierer.h"
#include "store/Fehler.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// The text of an import's source, read piece by piece into one buffer that serves again and
// again: a file of any size costs the same memory, and none is taken fresh (the system clears
// every page it hands out) after the first piece. The reader works on a window of the text,
// gives up what it has finished and reads on. A file is read through the store's file system
// seam, and only a regular file is read. Failures throw Lesefehler naming the file.
//
// A text in UTF-16 or UTF-32 with its byte order mark is read as its UTF-8 (Umkodierer), raw
// piece by raw piece; the window ends before a code unit that is no character, and asking for
// more there throws Fehler naming the fault and its line.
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
    // it kept and at least as many bytes again, unless the text ends first. Throws Fehler when
    // a fault of a UTF-16 or UTF-32 text lets the window grow no further.
    void weiterlesen(std::size_t verbraucht);
    // Gives up the window's first `anzahl` bytes, reading nothing.
    void verwerfen(std::size_t anzahl) { m_anfang += anzahl; }
    // The window from the start of the text again.
    void zumAnfang();
    // Closes the file, reporting a failure; the window stays.
    void schliessen();

private:
    Quelltext(QString pfad, int fd, std::string_view text);
    [[noreturn]] void fehler(long long rc) const;
    void fuellen();
    void umkodiertFuellen();
    // Sets up the conversion when the text begins with a UTF-16 or UTF-32 byte order mark.
    void kodierungErkennen();

    QString m_pfad;
    int m_fd = -1;           // -1 for a text at hand
    std::string_view m_text; // a text at hand
    std::vector<char> m_puffer;
    std::size_t m_anfang = 0; // the window in the buffer, or in the text
    std::size_t m_ende = 0;
    bool m_ganz = false;

    // A UTF-16 or UTF-32 text: the raw bytes read and not converted yet, from the file or the
    // text at hand.
    std::optional<Umkodierer::Kodierung> m_kodierung;
    std::optional<Umkodierer> m_umkodierer;
    std::vector<char> m_roh;
    std::size_t m_rohAnfang = 0;
    std::size_t m_rohEnde = 0;
};
