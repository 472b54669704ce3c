#pragma once

#include <QIcon>
#include <QString>

class QAbstractButton;
class QAction;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QMainWindow;
class QStatusBar;
class QWidget;
class Statuspanel;

// The main window's looks, set once while it is created: the status line's panels, the colours
// and fonts, the pictures, the file dialogs and the fixed size. The commands never change them.
class Fensteraussehen {
public:
    // The controls that get a ground of their own, named as in the window.
    struct Flaechen {
        QWidget *Baum;
        QWidget *ListBoxProgrammName;
        QLineEdit *ProgrammName;
        QComboBox *ComboBoxKategorie;
        QLabel *PanelOverKategorie;
        QLineEdit *Kategorie;
    };
    // A command's button on the tool strip and its entry in the menu, which show one picture.
    struct Befehl {
        QAbstractButton *knopf;
        QAction *eintrag;
    };
    struct Befehle {
        Befehl neu, oeffnen, speichern, speichernUnter, loeschen, hilfe, info, beenden;
    };

    // A PNG picture with its version at twice the size ("….png" and "…@2x.png"), which QIcon
    // picks on a screen at twice the density instead of blurring the small one.
    static QIcon zweifach(const QString &pfad);
    // Puts three panels at fixed places side by side in `leiste`, the last reaching its end.
    static void statusZeileAnlegen(QStatusBar *leiste, Statuspanel *(&panels)[3]);
    // Colours follow the desktop's scheme: each ground with the text colour paired with it. The
    // window's font is set before its controls are made (fensterSchrift()).
    static void farbenSetzen(const QWidget &fenster, const Flaechen &flaechen);
    // The tool strip's and the menu's pictures, at one and at twice the size, and the icon.
    static void bilderSetzen(QWidget &fenster, const Befehle &befehle);
    // An open or save dialog for catalogues.
    static QFileDialog *dateiDialog(QWidget *eltern, const QString &name, const QString &titel, bool speichern);
    static void festeGroesse(QMainWindow &fenster);
};
