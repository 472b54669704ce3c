#pragma once

#include "ui/Dialoge.h"

#include <functional>

// The window's boxes and dialogs, passed on to the real ones, counting how many are open: while
// one is, the window does not follow changes to its catalogue (the user answers a question about
// the view as it was); when the last one closes, `geschlossen` is called.
class Dialogwache : public Dialoge {
public:
    explicit Dialogwache(Dialoge &dialoge) : m_dialoge(dialoge) {}

    bool offen() const { return m_offen > 0; }
    void beimSchliessen(std::function<void()> geschlossen) { m_geschlossen = std::move(geschlossen); }

    Antwort meldung(const QString &text, Art art) override;
    void stoppMeldung(const QString &text) override;
    std::optional<QString> dateiWaehlen(QFileDialog &dialog) override;
    void modalZeigen(QDialog &dialog) override;
    void drucken(const Berichtsinhalt &inhalt) override;

private:
    template <typename Zeigen>
    auto waehrend(Zeigen &&zeigen);

    Dialoge &m_dialoge;
    int m_offen = 0;
    std::function<void()> m_geschlossen;
};
