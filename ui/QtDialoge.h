#pragma once

#include "ui/Dialoge.h"

#include <QPointer>
#include <QWidget>

// The boxes and file dialogs as the user sees them, shown over the given window.
class QtDialoge : public Dialoge {
public:
    explicit QtDialoge(QWidget *eltern);

    Antwort meldung(const QString &text, Art art) override;
    void stoppMeldung(const QString &text) override;
    std::optional<QString> dateiWaehlen(QFileDialog &dialog) override;

private:
    QPointer<QWidget> m_eltern;
};
