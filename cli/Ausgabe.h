#pragma once

#include "store/Fehler.h"
#include "store/TempDatei.h"

#include <QString>

#include <optional>
#include <string>

// Where a command's text goes: standard output, or a file that takes the place of its target
// only once it is whole (a temporary file beside it, renamed over it). The text is written in
// large blocks as it grows. Standard output gets it only at the end, since a reader at a pipe
// may take its time and the catalogue's lock must not wait for it: until then, every block
// beyond the first waits in a file without a name in $TMPDIR (or /tmp), so that memory stays
// small whatever the text's size. Throws Fehler naming the target (or the standard output)
// with the store's failure text; a failure before the end leaves standard output untouched.
class Ausgabe {
public:
    static Ausgabe standard();
    static Ausgabe datei(const QString &ziel);

    Ausgabe(Ausgabe &&anderes) noexcept;
    Ausgabe(const Ausgabe &) = delete;
    Ausgabe &operator=(const Ausgabe &) = delete;
    Ausgabe &operator=(Ausgabe &&) = delete;
    ~Ausgabe();

    // The buffer to append to; it is written out once it is large.
    std::string &puffer() { return m_puffer; }
    void weiter()
    {
        if (m_puffer.size() >= Block)
            blockFertig();
    }
    // Writes the rest; a file is then put in its target's place, the waiting text copied to
    // standard output.
    void abschliessen();

    // The folder of the file the text for standard output waits in.
    static QString zwischenOrdner();

private:
    static constexpr std::size_t Block = 1 << 20;
    Ausgabe(std::optional<TempDatei> temp, QString name);
    [[noreturn]] void fehler(const Fehler &f) const;
    [[noreturn]] void zwischenFehler(const Fehler &f) const;
    void blockFertig();
    void zwischenSchreiben();
    void ausgeben(const char *daten, std::size_t anzahl);
    void zwischenAusgeben();

    std::optional<TempDatei> m_temp;
    QString m_name;
    std::string m_puffer;
    int m_zwischen = -1; // standard output's text so far, once it passed a block
};
