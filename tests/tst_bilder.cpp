#include <QtTest>

#include <QImage>
#include <QPixmap>
#include <QSet>

// The pictures are compiled into tlm_ui; these tests see them through the same resource
// paths the window uses.
class TstBilder : public QObject {
    Q_OBJECT

private:
    static bool istGrau(QRgb p) { return qRed(p) == qGreen(p) && qGreen(p) == qBlue(p); }

private slots:
    void bildLaedtMitGroesse_data()
    {
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<QSize>("groesse");
        const QSize klein(16, 16);
        QTest::newRow("neu") << ":/bilder/neu.png" << klein;
        QTest::newRow("oeffnen") << ":/bilder/oeffnen.png" << klein;
        QTest::newRow("speichern") << ":/bilder/speichern.png" << klein;
        QTest::newRow("speichernunter") << ":/bilder/speichernunter.png" << QSize(32, 16);
        QTest::newRow("loeschen") << ":/bilder/loeschen.png" << klein;
        QTest::newRow("hilfe") << ":/bilder/hilfe.png" << klein;
        QTest::newRow("info") << ":/bilder/info.png" << klein;
        QTest::newRow("beenden") << ":/bilder/beenden.png" << klein;
        QTest::newRow("programm.png") << ":/bilder/programm.png" << QSize(32, 32);
        QTest::newRow("programm.ico") << ":/bilder/programm.ico" << QSize(32, 32);
    }

    // Loads, has the right size, and is drawn on a transparent ground (some pixels clear,
    // some opaque), so the button face shows around it.
    void bildLaedtMitGroesse()
    {
        QFETCH(QString, pfad);
        QFETCH(QSize, groesse);
        const QPixmap pixmap(pfad);
        QVERIFY2(!pixmap.isNull(), qPrintable(pfad));
        QCOMPARE(pixmap.size(), groesse);

        const QImage bild = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        int klar = 0, deckend = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x) {
                const int alpha = qAlpha(bild.pixel(x, y));
                klar += alpha == 0;
                deckend += alpha == 255;
            }
        QVERIFY(klar > 0);
        QVERIFY(deckend > 0);
    }

    // Every picture has a version at twice its size, which the window's icons hand out on a
    // screen at twice the density instead of an enlarged small one.
    void zweifacheGroesse_data()
    {
        QTest::addColumn<QString>("pfad");
        for (const char *name :
             {"neu", "oeffnen", "speichern", "speichernunter", "loeschen", "hilfe", "info", "beenden", "programm"})
            QTest::newRow(name) << QStringLiteral(":/bilder/%1").arg(QLatin1String(name));
        QTest::newRow("ok") << ":/info/ok";
    }

    void zweifacheGroesse()
    {
        QFETCH(QString, pfad);
        const QImage klein(pfad + ".png");
        const QImage gross(pfad + "@2x.png");
        QVERIFY(!gross.isNull());
        QCOMPARE(gross.size(), klein.size() * 2);
        // Sharp: no pixel is a blend of two; each colour of the large one is one of the small one.
        QSet<QRgb> farben;
        for (int y = 0; y < klein.height(); ++y)
            for (int x = 0; x < klein.width(); ++x)
                farben.insert(klein.pixel(x, y));
        for (int y = 0; y < gross.height(); ++y)
            for (int x = 0; x < gross.width(); ++x)
                QVERIFY(farben.contains(gross.pixel(x, y)));
    }

    // "Speichern unter" holds its normal image on the left and the greyed one shown while
    // disabled on the right.
    void disketteHatGrauesZweitbild()
    {
        const QImage bild = QImage(":/bilder/speichernunter.png").convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(bild.size(), QSize(32, 16));
        bool linksFarbig = false;
        int rechtsDeckend = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const QRgb links = bild.pixel(x, y);
                const QRgb rechts = bild.pixel(16 + x, y);
                linksFarbig |= qAlpha(links) == 255 && !istGrau(links);
                if (qAlpha(rechts) == 0)
                    continue;
                ++rechtsDeckend;
                QVERIFY2(istGrau(rechts), qPrintable(QString("x %1 y %2").arg(16 + x).arg(y)));
            }
        QVERIFY(linksFarbig);
        QVERIFY(rechtsDeckend > 0);
    }

    // A classic 16-colour icon: at most 16 colours, each pixel fully opaque or fully clear,
    // and the .ico shows the same picture as the .png.
    void programmsymbolHatSechzehnFarben()
    {
        const QImage png = QImage(":/bilder/programm.png").convertToFormat(QImage::Format_ARGB32);
        const QImage ico = QImage(":/bilder/programm.ico").convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(png.size(), QSize(32, 32));
        QCOMPARE(ico.size(), QSize(32, 32));
        QSet<QRgb> farben;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const QRgb p = png.pixel(x, y);
                QVERIFY(qAlpha(p) == 0 || qAlpha(p) == 255);
                QCOMPARE(qAlpha(ico.pixel(x, y)), qAlpha(p));
                if (qAlpha(p) == 255) {
                    farben.insert(p);
                    QCOMPARE(ico.pixel(x, y), p);
                }
            }
        QVERIFY2(farben.size() <= 16, qPrintable(QString::number(farben.size())));
    }
};

QTEST_MAIN(TstBilder)
#include "tst_bilder.moc"
