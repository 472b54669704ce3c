#pragma once

#include <QString>

#include <optional>
#include <vector>

class Dialoge;
class QFileDialog;
class QWidget;

// The window's two file dialogs, "Datei öffnen" and "Datei speichern" (object names OpenDialog
// and SaveDialog), each run through `dialoge` so that tests can answer them. Each is made when
// it is first needed: a file dialog lists its folder and looks up the type and icon of every
// file in it, which would otherwise take most of the program's start.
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

    // Makes both dialogs now, as they would be when first needed.
    void anlegen();

private:
    QFileDialog &oeffnen();
    QFileDialog &speichern();

    QWidget &m_fenster;
    Dialoge &m_dialoge;
    QFileDialog *m_oeffnen = nullptr;
    QFileDialog *m_speichern = nullptr;
    // What was asked of a dialog before it was made, for it to be done in turn when it is, so
    // that it ends as it would have (its folder, its selection, its history of folders): the
    // start folder of both, and the open dialog's presets.
    std::optional<QString> m_ordner;
    struct Vorgabe {
        bool ordner; // setDirectory, else selectFile
        QString pfad;
    };
    std::vector<Vorgabe> m_oeffnenVorgaben;
};
