#pragma once

#include "store/Fehler.h"
#include "store/TempDatei.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

// Where a command's text goes: standard output, or a file that takes the place of its target
// only once it is whole (a temporary file beside it, renamed over it). A file is written in
// large blocks as the text grows; standard output gets the whole text at the end, since a
// reader at a pipe may take its time and the catalogue's lock must not wait for it. Throws
// Fehler naming the target (or the standard output) with the store's failure text.
class Ausgabe {
public:
    static Ausgabe standard();
    static Ausgabe datei(const QString &ziel);

    // The buffer to append to; it is written out once it is large.
    std::string &puffer() { return m_puffer; }
    void weiter()
    {
        if (m_puffer.size() >= Block)
            blockFertig();
    }
    // Writes the rest; a file is then put in its target's place.
    void abschliessen();

private:
    static constexpr std::size_t Block = 1 << 20;
    Ausgabe(std::optional<TempDatei> temp, QString name);
    [[noreturn]] void fehler(const Fehler &f) const;
    void blockFertig();
    void schreiben(const std::string &text);

    std::optional<TempDatei> m_temp;
    QString m_name;
    std::string m_puffer;
    std::vector<std::string> m_bloecke; // for standard output
};
