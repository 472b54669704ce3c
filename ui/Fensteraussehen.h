#pragma once

#include <QString>

namespace Ui {
class TTLM_Formular;
}
class QFileDialog;
class QMainWindow;
class QStatusBar;
class QWidget;
class Statuspanel;

// The main window's looks, set once while it is created: the status line's panels, the colours
// and fonts, the pictures, the file dialogs and the fixed size. The commands never change them.
class Fensteraussehen {
public:
    // Puts three panels at fixed places side by side in `leiste`, the last reaching its end.
    static void statusZeileAnlegen(QStatusBar *leiste, Statuspanel *(&panels)[3]);
    // Colours follow the desktop's scheme: each ground with the text colour paired with it.
    static void farbenUndSchriftSetzen(QWidget &fenster, Ui::TTLM_Formular &ui);
    // The tool strip's and the menu's pictures, at one and at twice the size, and the icon.
    static void bilderSetzen(QWidget &fenster, Ui::TTLM_Formular &ui);
    // An open or save dialog for catalogues.
    static QFileDialog *dateiDialog(QWidget *eltern, const QString &name, const QString &titel, bool speichern);
    static void festeGroesse(QMainWindow &fenster);
};
