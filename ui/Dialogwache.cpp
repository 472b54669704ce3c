/*
 * Wraps each call to the real dialogs in a scope that counts it as open.
 */
#include "ui/Dialogwache.h"

template <typename Zeigen>
auto Dialogwache::waehrend(Zeigen &&zeigen)
{
    struct Offen {
        Dialogwache &wache;
        explicit Offen(Dialogwache &w) : wache(w) { ++wache.m_offen; }
        ~Offen()
        {
            // Runs even when the dialog throws, and calls back only for the outermost one. The
            // callback must not throw, being called from a destructor.
            if (--wache.m_offen == 0 && wache.m_geschlossen)
                wache.m_geschlossen();
        }
    } offen(*this);
    // The result is ready before `offen` is destroyed, so the callback precedes the caller's
    // reaction.
    return zeigen();
}

Dialoge::Antwort Dialogwache::meldung(const QString &text, Art art)
{
    return waehrend([&] { return m_dialoge.meldung(text, art); });
}

void Dialogwache::stoppMeldung(const QString &text)
{
    waehrend([&] { m_dialoge.stoppMeldung(text); });
}

std::optional<QString> Dialogwache::dateiWaehlen(QFileDialog &dialog)
{
    return waehrend([&] { return m_dialoge.dateiWaehlen(dialog); });
}

void Dialogwache::modalZeigen(QDialog &dialog)
{
    waehrend([&] { m_dialoge.modalZeigen(dialog); });
}

void Dialogwache::drucken(const Berichtsinhalt &inhalt)
{
    waehrend([&] { m_dialoge.drucken(inhalt); });
}
