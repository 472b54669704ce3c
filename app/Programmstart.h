#pragma once

class QCoreApplication;

// The steps of start-up that set the program up around its window.
class Programmstart {
public:
    // Qt's own texts (file dialogs, the context menus of edit fields) in German, whatever the
    // user's locale, since all of the program's texts are German. Loads Qt's translation
    // "qtbase_de" from Qt's translation folder; false when it is missing, and the program then
    // starts with Qt's English texts.
    static bool deutscheQtTexte(QCoreApplication &app);

    // The program keeps no settings. Qt's file dialog reads and writes its history (the
    // folders visited, view mode, sidebar) through QSettings in the user's QtProject.conf;
    // the user's settings folder of this process is moved to where nothing can be stored.
    static void ohneEinstellungen();
};
