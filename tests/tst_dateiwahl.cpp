#include "ui/Dateiwahl.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// Where the file dialogs start: the program's folder when the user can write there, else the
// home folder (an installed program lies in /usr/bin).
class TstDateiwahl : public QObject {
    Q_OBJECT

private slots:
    void startordner_data()
    {
        QTest::addColumn<QString>("art");
        QTest::newRow("writable folder") << "schreibbar";
        QTest::newRow("read-only folder") << "nurLesen";
        QTest::newRow("missing folder") << "fehlt";
    }

    void startordner()
    {
        QFETCH(QString, art);
        QTemporaryDir ordner;
        QString programmOrdner = ordner.path() + QLatin1Char('/');
        bool schreibbar = true;
        if (art == QLatin1String("nurLesen")) {
            QFile::setPermissions(ordner.path(),
                                  QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
            schreibbar = ::geteuid() == 0; // root may write anywhere
        } else if (art == QLatin1String("fehlt")) {
            programmOrdner = ordner.filePath(QStringLiteral("fehlt/"));
            schreibbar = false;
        }
        const QString start = Dateiwahl::startordner(programmOrdner);
        QFile::setPermissions(ordner.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(start, schreibbar ? programmOrdner : QDir::homePath() + QLatin1Char('/'));
    }

    // The program's own folder of an installation in /usr/bin, for a user who is not root.
    void systemordner()
    {
        if (::geteuid() == 0)
            QSKIP("root may write to /usr/bin");
        QCOMPARE(Dateiwahl::startordner(QStringLiteral("/usr/bin/")), QDir::homePath() + QLatin1Char('/'));
    }
};

QTEST_MAIN(TstDateiwahl)
#include "tst_dateiwahl.moc"
