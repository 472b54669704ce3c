/*
 * Builds small catalogues in a temporary folder and turns them into report contents for a preview
 * window. One test renders those contents four ways, as the preview's pages, a full print, a page
 * range and the command-line report, and compares the text read back from each PDF, with the full
 * print as the reference. The other sends keys to the preview window and checks its page view
 * against its number field. Both wait for the layout to finish before they use the page count.
 */
#include "bericht/Berichtsinhalt.h"
#include "bericht/Berichtsseiten.h"
#include "cli/Ausgabe.h"
#include "cli/Katalogbericht.h"
#include "ui/Druckvorschau.h"
#include "ui/Seitenansicht.h"
#include "view/AnsichtsAufbau.h"

#include "Katalogbau.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

// The preview, the print and tlm-katalog's PDF are one layout: the same pages with the same texts.
class TstDruckvorschau : public QObject {
    Q_OBJECT

private slots:
    void vorschauGleichDruck();
    void blaettern();

private:
    // Each page's text below its head line (which holds the time of printing), read by poppler.
    static QStringList seiten(const QString &pdf)
    {
        // The final "-" sends the text to standard output. A program that cannot be started also
        // ends here, since waitForFinished then returns false.
        QProcess leser;
        leser.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        if (!leser.waitForFinished(120000) || leser.exitCode() != 0)
            qFatal("pdftotext failed");
        // A form feed ends each page, so the split leaves an empty piece after the last one.
        // Dropping it makes the list's size the number of pages.
        QStringList texte = QString::fromUtf8(leser.readAllStandardOutput()).split(QChar(u'\f'));
        if (!texte.isEmpty() && texte.last().trimmed().isEmpty())
            texte.removeLast();
        // Section 1 onwards is everything after the first line break, so exactly one line goes
        // from each page.
        for (QString &t : texte)
            t = t.section(QChar(u'\n'), 1);
        return texte;
    }

    // Shared by both tests, which therefore use different catalogue names.
    QTemporaryDir m_ordner;
};

void TstDruckvorschau::vorschauGleichDruck()
{
    const QString katalog = m_ordner.filePath(QStringLiteral("k.tmd"));
    QList<Testsatz> saetze;
    // Seven programs share a category: 0 to 6 go to category 0, and 119 is alone in category 17.
    // The descriptions grow by 0, 20, 40, 60 or 80 letters in turn.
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
    Druckvorschau vorschau(inhalt, vorschauDrucker);
    vorschau.show();
    // The preview lays out its pages in steps between the window's events.
    QTRY_VERIFY_WITH_TIMEOUT(vorschau.umbrochen(), 600000);
    QVERIFY(!vorschau.fehler());

    // The preview's pages, drawn as it draws them on the screen, into a PDF at its resolution.
    const QString gezeigt = m_ordner.filePath(QStringLiteral("vorschau.pdf"));
    {
        // The inner block ends the painter first and then the writer, so the PDF is complete
        // before it is read below.
        QPdfWriter schreiber(gezeigt);
        schreiber.setResolution(vorschauDrucker.resolution());
        schreiber.setPageLayout(vorschauDrucker.pageLayout());
        QPainter maler(&schreiber);
        for (std::size_t s = 0; s < vorschau.anzahlSeiten(); ++s) {
            // The writer already starts on a first page; a call for page 0 would put an empty page
            // in front.
            if (s > 0)
                schreiber.newPage();
            vorschau.seiteZeichnen(maler, s);
        }
    }

    // What "Drucken in Datei" writes from the preview's printer.
    const QString druck = m_ordner.filePath(QStringLiteral("druck.pdf"));
    vorschauDrucker.setOutputFormat(QPrinter::PdfFormat);
    vorschauDrucker.setOutputFileName(druck);
    QVERIFY(Druckvorschau::seitenDrucken(inhalt, true, vorschauDrucker, nullptr));

    // A range of pages chosen in the print dialog.
    const QString teil = m_ordner.filePath(QStringLiteral("teil.pdf"));
    // The printer keeps its settings, so the full print has to come before the range is set, and
    // the new file name keeps druck.pdf from being overwritten.
    vorschauDrucker.setOutputFileName(teil);
    vorschauDrucker.setPrintRange(QPrinter::PageRange);
    vorschauDrucker.setFromTo(2, 3);
    QVERIFY(Druckvorschau::seitenDrucken(inhalt, true, vorschauDrucker, nullptr));

    const QString werkzeug = m_ordner.filePath(QStringLiteral("werkzeug.pdf"));
    Ausgabe aus = Ausgabe::datei(werkzeug);
    Katalogbericht::schreiben(katalog, QStringLiteral("Alles"), false, true, Katalogbericht::Art::Pdf, aus);

    const QStringList gedruckt = seiten(druck);
    // More than three pages means the range 2 to 3 leaves out pages on both sides.
    QVERIFY(gedruckt.size() > 3);
    QVERIFY(gedruckt.last().contains(QStringLiteral("Insgesamt: 120")));
    QCOMPARE(vorschau.anzahlSeiten(), std::size_t(gedruckt.size()));
    QCOMPARE(seiten(gezeigt), gedruckt);
    QCOMPARE(seiten(werkzeug), gedruckt);
    // The print range counts from 1 and the list from 0: pages 2 and 3 are entries 1 and 2.
    QCOMPARE(seiten(teil), gedruckt.mid(1, 2));
}

// The page keys and the page number field move through the pages, and the field follows.
void TstDruckvorschau::blaettern()
{
    const QString katalog = m_ordner.filePath(QStringLiteral("b.tmd"));
    QList<Testsatz> saetze;
    for (int i = 0; i < 300; ++i)
        saetze.append({QStringLiteral("Kategorie"), QStringLiteral("Programm %1").arg(i), QString()});
    katalogSchreiben(katalog, saetze);
    AnsichtsAufbau aufbau(QStringLiteral("Alles"), false);
    aufbau.ausDatei(katalog);
    const Berichtsinhalt inhalt = Berichtsinhalt::ausAnsicht(*aufbau.ergebnis(), katalog, QStringLiteral("Alles"));
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setPageLayout(Berichtsseiten::standardSeite());
    Druckvorschau vorschau(inhalt, drucker);
    vorschau.show();
    QVERIFY(QTest::qWaitForWindowExposed(&vorschau));
    QTRY_VERIFY_WITH_TIMEOUT(vorschau.umbrochen(), 600000);
    const std::size_t alle = vorschau.anzahlSeiten();
    // With at least four pages, page 3, typed below, is neither the first nor the last.
    QVERIFY(alle >= 4);
    auto *seiten = vorschau.findChild<Seitenansicht *>();
    QSpinBox *feld = nullptr;
    // The field is picked by its accessible name, as the window may hold other spin boxes. If none
    // matches it stays null, which the check below catches before it is used.
    for (auto *kasten : vorschau.findChildren<QSpinBox *>())
        if (kasten->accessibleName() == QLatin1String("Seite"))
            feld = kasten;
    QVERIFY(seiten && feld);
    QCOMPARE(feld->maximum(), int(alle));

    seiten->setFocus();
    // The view counts pages from 0 and the field from 1, so one step from the start gives 1 in the
    // view and 2 in the field.
    QTest::keyClick(seiten, Qt::Key_PageDown);
    QCOMPARE(seiten->aktuelleSeite(), std::size_t(1));
    QCOMPARE(feld->value(), 2);
    QTest::keyClick(seiten, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(seiten->aktuelleSeite(), alle - 1);
    QCOMPARE(feld->value(), int(alle));
    QTest::keyClick(seiten, Qt::Key_PageUp);
    QCOMPARE(seiten->aktuelleSeite(), alle - 2);

    feld->setFocus();
    // With the old number selected, the typed digit replaces it instead of being added to it.
    // Return then commits the entry, and page 3 is index 2.
    feld->selectAll();
    QTest::keyClicks(feld, QStringLiteral("3"));
    QTest::keyClick(feld, Qt::Key_Return);
    QCOMPARE(seiten->aktuelleSeite(), std::size_t(2));
    QTest::keyClick(seiten, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(seiten->aktuelleSeite(), std::size_t(0));
    QCOMPARE(feld->value(), 1);
}

QTEST_MAIN(TstDruckvorschau)
#include "tst_druckvorschau.moc"
