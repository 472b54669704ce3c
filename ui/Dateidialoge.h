#pragma once

#include <QString>

#include <optional>

class Dialoge;
class QFileDialog;
class QWidget;

// The window's two file dialogs, "Datei öffnen" and "Datei speichern" (object names OpenDialog
// and SaveDialog), each run through `dialoge` so that tests can answer them.
class Dateidialoge {
public:
    Dateidialoge(QWidget &fenster, Dialoge &dialoge);

    // Both start in `ordner`.
    void startordnerSetzen(const QString &ordner);
    // The path chosen in the open dialog, preset for its next run; none when cancelled.
    std::optional<QString> oeffnenWaehlen();
    // Presets `pfad` for the open dialog's next run.
    void oeffnenVorgeben(const QString &pfad);
    // The path chosen in the save dialog, which starts with `vorgabe`; none when cancelled.
    std::optional<QString> speichernWaehlen(const QString &vorgabe);

private:
    Dialoge &m_dialoge;
    QFileDialog *m_oeffnen;
    QFileDialog *m_speichern;
};
