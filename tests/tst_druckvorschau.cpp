#include "bericht/Berichtsinhalt.h"
#include "bericht/Berichtsseiten.h"
#include "cli/Ausgabe.h"
#include "cli/Katalogbericht.h"
#include "ui/Druckvorschau.h"
#include "view/AnsichtsAufbau.h"

#include "Katalogbau.h"

#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The preview, the print and tlm-katalog's PDF are one layout: the same pages with the same texts.
class TstDruckvorschau : public QObject {
    Q_OBJECT

private slots:
    void vorschauGleichDruck();

private:
    // Each page's text below its head line (which holds the time of printing), read by poppler.
    static QStringList seiten(const QString &pdf)
    {
        QProcess leser;
        leser.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        if (!leser.waitForFinished(120000) || leser.exitCode() != 0)
            qFatal("pdftotext failed");
        QStringList texte = QString::fromUtf8(leser.readAllStandardOutput()).split(QChar(u'\f'));
        if (!texte.isEmpty() && texte.last().trimmed().isEmpty())
            texte.removeLast();
        for (QString &t : texte)
            t = t.section(QChar(u'\n'), 1);
        return texte;
    }

    QTemporaryDir m_ordner;
};

void TstDruckvorschau::vorschauGleichDruck()
{
    const QString katalog = m_ordner.filePath(QStringLiteral("k.tmd"));
    QList<Testsatz> saetze;
    for (int i = 0; i < 120; ++i)
        saetze.append({QStringLiteral("Kategorie %1").arg(i / 7), QStringLiteral("Programm %1").arg(i),
                       QStringLiteral("Eine Beschreibung, die über mehr als eine Zeile der kleinen Schrift reicht, "
                                      "damit die Zeilen verschieden hoch sind: %1")
                           .arg(QString(i % 5 * 20, QChar(u'x')))});
    katalogSchreiben(katalog, saetze);
    AnsichtsAufbau aufbau(QStringLiteral("Alles"), false);
    aufbau.ausDatei(katalog);
    const Berichtsinhalt inhalt = Berichtsinhalt::ausAnsicht(*aufbau.ergebnis(), katalog, QStringLiteral("Alles"));

    QPrinter vorschauDrucker(QPrinter::HighResolution);
    vorschauDrucker.setPageLayout(Berichtsseiten::standardSeite());
    QPrintPreviewWidget vorschau(&vorschauDrucker);
    connect(&vorschau, &QPrintPreviewWidget::paintRequested, this,
            [&](QPrinter *ziel) { QVERIFY(Druckvorschau::seitenDrucken(inhalt, true, *ziel, nullptr)); });
    vorschau.updatePreview();

    // What "Drucken in Datei" writes from the preview's printer.
    const QString druck = m_ordner.filePath(QStringLiteral("druck.pdf"));
    vorschauDrucker.setOutputFormat(QPrinter::PdfFormat);
    vorschauDrucker.setOutputFileName(druck);
    QVERIFY(Druckvorschau::seitenDrucken(inhalt, true, vorschauDrucker, nullptr));

    const QString werkzeug = m_ordner.filePath(QStringLiteral("werkzeug.pdf"));
    Ausgabe aus = Ausgabe::datei(werkzeug);
    Katalogbericht::schreiben(katalog, QStringLiteral("Alles"), false, true, Katalogbericht::Art::Pdf, aus);

    const QStringList gedruckt = seiten(druck);
    QVERIFY(gedruckt.size() > 2);
    QCOMPARE(vorschau.pageCount(), gedruckt.size());
    QCOMPARE(seiten(werkzeug), gedruckt);
}

QTEST_MAIN(TstDruckvorschau)
#include "tst_druckvorschau.moc"
