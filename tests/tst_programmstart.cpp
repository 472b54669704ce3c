#include "Fensterzugriff.h"
#include "TestDialoge.h"
#include "app/Programmstart.h"
#include "ui/TTLM_Formular.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Start-up around the window: Qt's own texts in German, and no settings written or read.
class TstProgrammstart : public QObject {
    Q_OBJECT

    QTemporaryDir m_konfiguration;

    QStringList einstellungsDateien() const
    {
        return QDir(m_konfiguration.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    // A file dialog that has visited two folders, then destroyed: what Qt keeps as its history.
    static void dialogBenutzen(QFileDialog &dialog)
    {
        QTemporaryDir a, b;
        dialog.setDirectory(a.path());
        dialog.setDirectory(b.path());
    }

private slots:
    void initTestCase()
    {
        // QSettings finds the user's settings through this, fixed at its first use.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_konfiguration.path()));
    }

    // Without our start-up Qt's file dialog writes QtProject.conf; with it, the window's two
    // dialogs leave nothing behind.
    void keineEinstellungen()
    {
        {
            QFileDialog ohne;
            ohne.setOption(QFileDialog::DontUseNativeDialog);
            dialogBenutzen(ohne);
        }
        QCOMPARE(einstellungsDateien(), QStringList{QStringLiteral("QtProject.conf")});
        QVERIFY(QFile::remove(m_konfiguration.filePath(QStringLiteral("QtProject.conf"))));

        Programmstart::ohneEinstellungen();
        {
            TestDialoge d;
            TestShell s;
            TTLM_Formular f(d, s);
            dialogBenutzen(*dateiDialog(f, "OpenDialog"));
            dialogBenutzen(*dateiDialog(f, "SaveDialog"));
        }
        QCOMPARE(einstellungsDateien().join(QLatin1Char(' ')), QString());
    }

    // Qt's texts come in German: the file dialog's labels and buttons, and the context menu
    // of an edit field.
    void deutscheQtTexte()
    {
        QVERIFY(Programmstart::deutscheQtTexte(*qApp));
        TestDialoge d;
        TestShell s;
        TTLM_Formular f(d, s);
        QFileDialog *dialog = dateiDialog(f, "OpenDialog");
        QStringList beschriftungen;
        for (const char *name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
            beschriftungen << dialog->findChild<QLabel *>(QString::fromLatin1(name))->text();
        for (QAbstractButton *knopf : dialog->findChildren<QAbstractButton *>())
            if (!knopf->text().isEmpty())
                beschriftungen << knopf->text();
        for (const char *deutsch : {"Suchen in:", "Datei&name:", "Dateien des Typs:", "&Öffnen", "Abbrechen"})
            QVERIFY2(beschriftungen.contains(QString::fromUtf8(deutsch)), qPrintable(beschriftungen.join(" | ")));

        std::unique_ptr<QMenu> menue(
            f.findChild<QLineEdit *>(QStringLiteral("ProgrammName"))->createStandardContextMenu());
        QStringList eintraege;
        for (QAction *a : menue->actions())
            eintraege << a->text().section(QLatin1Char('\t'), 0, 0);
        for (const char *deutsch : {"&Rückgängig", "&Kopieren", "Einf&ügen", "Alles auswählen"})
            QVERIFY2(eintraege.contains(QString::fromUtf8(deutsch)), qPrintable(eintraege.join(" | ")));
    }
};

QTEST_MAIN(TstProgrammstart)
#include "tst_programmstart.moc"
