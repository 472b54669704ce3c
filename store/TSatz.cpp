/*
 * Converts record texts between QString and stored code-page bytes, every write passing through
 * setzenBytes, which cuts to capacity.
 */
#include "store/TSatz.h"

#include "store/Zeichensatz.h"

#include <algorithm>
#include <cstring>

template <std::size_t N>
QString KurzText<N>::text() const
{
    return Zeichensatz::dekodieren(bytes());
}

template <std::size_t N>
void KurzText<N>::setzen(const QString &text)
{
    setzenBytes(Zeichensatz::kodieren(text));
}

template <std::size_t N>
void KurzText<N>::setzenBytes(std::string_view roh)
{
    const std::size_t n = std::min(roh.size(), N);
    // Fits one byte, since the largest capacity is 255; 14 bytes into KurzText<10> store 10.
    Laenge = static_cast<std::uint8_t>(n);
    if (n > 0) // an empty view may carry no pointer at all
        std::memcpy(Zeichen, roh.data(), n);
}

// The member bodies are visible only here, so another capacity would fail to link.
template struct KurzText<10>;
template struct KurzText<15>;
template struct KurzText<30>;
template struct KurzText<255>;
