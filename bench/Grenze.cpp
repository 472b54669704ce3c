/*
 * Measures the least work a rebuild and a search can cost by doing just that work on the raw
 * records. aufbau() and suche() each hand bloeckeLesen() a callback that gets one record at a
 * time, skips deleted ones through lebt() and adds to a result. The record pointer leads into a
 * reused buffer and is good only during the callback.
 */
#include "bench/Grenze.h"

#include "store/TSatz.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace Grenze {
namespace {

constexpr std::size_t BlockSaetze = (1u << 20) / SatzGroesse; // whole records in about 1 MiB

// Calls `satz` with the bytes of every record of the file, block by block.
template <typename Satz>
void bloeckeLesen(const QString &pfad, Satz &&satz)
{
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open " + pfad.toStdString());
    std::vector<char> block(BlockSaetze * SatzGroesse);
    std::size_t gefuellt = 0;
    for (;;) {
        // read() may deliver less than asked, so the block is filled up over several calls before
        // its records are handed out.
        const ssize_t n = ::read(fd, block.data() + gefuellt, block.size() - gefuellt);
        if (n < 0) {
            ::close(fd);
            throw std::runtime_error("cannot read " + pfad.toStdString());
        }
        gefuellt += static_cast<std::size_t>(n);
        if (n == 0 || gefuellt == block.size()) {
            // The last block may be short; bytes at the end that make no whole record are not
            // passed on.
            for (std::size_t s = 0; s + SatzGroesse <= gefuellt; s += SatzGroesse)
                satz(block.data() + s);
            if (n == 0)
                break;
            gefuellt = 0;
        }
    }
    ::close(fd);
}

bool lebt(const char *satz)
{
    // A deleted record starts with the length byte 3 and the three bytes of the mark.
    return !(satz[0] == 3 && std::memcmp(satz + 1, TSatz::Loeschmarke.data(), 3) == 0);
}

std::string_view feld(const char *satz, std::size_t stelle, std::size_t kapazitaet)
{
    // The length byte is read unsigned and capped: 200 in a field of 30 gives 30 bytes.
    const auto laenge = std::min<std::size_t>(static_cast<unsigned char>(satz[stelle]), kapazitaet);
    return {satz + stelle + 1, laenge};
}

} // namespace

Ergebnis aufbau(const QString &pfad)
{
    std::vector<std::uint32_t> raenge;
    // An upper bound, as deleted records add no rank; it avoids regrowth during the pass.
    raenge.reserve(static_cast<std::size_t>(QFile(pfad).size()) / SatzGroesse);
    std::uint64_t summe = 0;
    bloeckeLesen(pfad, [&](const char *satz) {
        if (!lebt(satz))
            return;
        for (const char c : feld(satz, offsetof(TSatz, Kategorie), 30))
            summe += static_cast<unsigned char>(c);
        std::uint32_t rang = 2166136261u; // FNV-1a over the name's bytes
        for (const char c : feld(satz, offsetof(TSatz, ProgrammName), 30))
            rang = (rang ^ static_cast<unsigned char>(c)) * 16777619u;
        raenge.push_back(rang);
    });
    std::sort(raenge.begin(), raenge.end());
    // The middle rank enters the sum so that the sorting affects the result.
    return {raenge.size(), summe + (raenge.empty() ? 0 : raenge[raenge.size() / 2])};
}

Ergebnis suche(const QString &pfad, const std::string &muster)
{
    std::array<char, 256> gross;
    // Folds only a to z; umlauts and other bytes stay as they are.
    for (int c = 0; c < 256; ++c)
        gross[static_cast<std::size_t>(c)] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    std::string gesucht = muster;
    for (char &c : gesucht)
        c = gross[static_cast<unsigned char>(c)];
    std::size_t saetze = 0;
    std::uint64_t treffer = 0;
    bloeckeLesen(pfad, [&](const char *satz) {
        if (!lebt(satz))
            return;
        ++saetze;
        char gefaltet[SatzGroesse];
        for (std::size_t i = 0; i < SatzGroesse; ++i)
            gefaltet[i] = gross[static_cast<unsigned char>(satz[i])];
        // Adds 0 or 1, so a record with several hits counts once.
        treffer += std::string_view(gefaltet, SatzGroesse).find(gesucht) != std::string_view::npos;
    });
    return {saetze, treffer};
}

} // namespace Grenze
