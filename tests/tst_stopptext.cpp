/*
 * Checks mitSchlusspunkt() against a table of texts and the form in which each should be shown;
 * the rows sit on both sides of the border that the full stop, code 2E, draws.
 */
#include "store/Fehler.h"

#include <QTest>

// The text of the stop box: a full stop is added unless the text already ends in one or in a
// character that sorts before it.
class TestStopptext : public QObject {
    Q_OBJECT
private slots:
    void schlusspunkt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("gezeigt");
        QTest::newRow("letter") << "Datei nicht gefunden"
                                << "Datei nicht gefunden.";
        QTest::newRow("digit") << "E/A-Fehler 112"
                               << "E/A-Fehler 112.";
        QTest::newRow("full stop") << "Zu wenig Arbeitsspeicher."
                                   << "Zu wenig Arbeitsspeicher.";
        // The closing parenthesis has code 29, below 2E, so nothing is added.
        QTest::newRow("parenthesis") << "Der Index der Liste überschreitet das Maximum (-1)"
                                     << "Der Index der Liste überschreitet das Maximum (-1)";
        QTest::newRow("exclamation mark") << "Achtung!"
                                          << "Achtung!";
        QTest::newRow("blank") << "Text "
                               << "Text ";
        QTest::newRow("quote after") << "'x' ist kein gültiger Integerwert"
                                     << "'x' ist kein gültiger Integerwert.";
        // The slash has code 2F, the next one after the full stop, so it still gets one.
        QTest::newRow("slash sorts after") << "a/"
                                           << "a/.";
        // With no last character to look at, the result is the full stop alone.
        QTest::newRow("empty") << ""
                               << ".";
    }
    void schlusspunkt()
    {
        QFETCH(QString, text);
        QFETCH(QString, gezeigt);
        QCOMPARE(mitSchlusspunkt(text), gezeigt);
    }
};

QTEST_APPLESS_MAIN(TestStopptext)
#include "tst_stopptext.moc"
