#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

// A home of the test's own while it lives: HOME and XDG_DATA_HOME point into a temporary
// folder, so that a catalogue a test deletes through "Löschen" goes into this home's trash and
// never into the trash of the user who runs the test. Qt finds the trash anew at each move
// (QFile::moveToTrash: the home's trash for a file on the home's file system, else one at the
// top of the file's own), so the home lies in the temporary folder beside the test's catalogues.
class EigenesHeim {
public:
    EigenesHeim()
        : m_altesHeim(qgetenv("HOME")), m_alteDaten(qgetenv("XDG_DATA_HOME")),
          m_datenGesetzt(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
    {
        qputenv("HOME", QFile::encodeName(m_ordner.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_ordner.path()));
    }
    ~EigenesHeim()
    {
        qputenv("HOME", m_altesHeim);
        if (m_datenGesetzt)
            qputenv("XDG_DATA_HOME", m_alteDaten);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    // A path inside the home, such as "Trash/files/k.tmd".
    QString pfad(const QString &darin) const { return m_ordner.filePath(darin); }

    EigenesHeim(const EigenesHeim &) = delete;
    EigenesHeim &operator=(const EigenesHeim &) = delete;

private:
    QTemporaryDir m_ordner;
    QByteArray m_altesHeim;
    QByteArray m_alteDaten;
    bool m_datenGesetzt;
};
