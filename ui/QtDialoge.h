#pragma once

#include "ui/Dialoge.h"

#include <QPointer>
#include <QWidget>

// The boxes and file dialogs as the user sees them, shown over the given window.
class QtDialoge : public Dialoge {
public:
    explicit QtDialoge(QWidget *eltern);
    // The window the boxes belong to, known only once it exists.
    void setzeEltern(QWidget *eltern) { m_eltern = eltern; }

    Antwort meldung(const QString &text, Art art) override;
    void stoppMeldung(const QString &text) override;
    std::optional<QString> dateiWaehlen(QFileDialog &dialog) override;
    void modalZeigen(QDialog &dialog) override;
    void drucken(const Berichtsinhalt &inhalt) override;

private:
    QPointer<QWidget> m_eltern;
};
