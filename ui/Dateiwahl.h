#pragma once

#include <QString>

// The rules by which the file dialogs pick a folder and a catalogue's file name.
class Dateiwahl {
public:
    // The catalogue's extension, as the dialogs' filter and the file type show it.
    static const QString Endung;

    // Where the dialogs start: the program's folder, unless the user cannot write there (an
    // installed program lies in a system folder), then the user's home folder.
    static QString startordner(const QString &programmOrdner);

    // The file a chosen path names. A catalogue path that does not exist finds an existing
    // file beside it whose extension differs only in case ("katalog.TMD" for "katalog.tmd"),
    // as on the case-blind file systems catalogues come from; otherwise the path as it is.
    static QString gefunden(const QString &pfad);
};
