#include "store/TSatz.h"
#include "view/Volltextsuche.h"

#include <QTest>

// The full-text search on single records, without any window: which field texts a search
// text finds.
class TestVolltextsuche : public QObject {
    Q_OBJECT

    static TSatz satzMit(int feld, const QString &text)
    {
        TSatz s{};
        KurzText<30> *kurz[] = {&s.Kategorie, &s.ProgrammName, nullptr, &s.Betriebssystem, nullptr, &s.Quelle};
        switch (feld) {
        case 2: s.Beschreibung.setzen(text); break;
        case 4: s.Version.setzen(text); break;
        case 6: s.Preis.setzen(text); break;
        case 7: s.Datum.setzen(text); break;
        default: kurz[feld]->setzen(text);
        }
        return s;
    }

private slots:
    void trifft_data()
    {
        QTest::addColumn<QString>("suche");
        QTest::addColumn<QString>("feldText");
        QTest::addColumn<bool>("treffer");
        QTest::newRow("a-z ignore case") << "edit" << "Ein EDITOR" << true;
        QTest::newRow("upper search, lower text") << "EDIT" << "editor" << true;
        QTest::newRow("umlaut lower vs upper") << "äpfel" << "Äpfel" << false;
        QTest::newRow("umlaut exact") << "Äpf" << "Äpfel" << true;
        QTest::newRow("sharp s exact") << "groß" << "GROß" << true;
        QTest::newRow("sharp s vs SS") << "groß" << "GROSS" << false;
        QTest::newRow("euro sign") << "5 €" << "Preis 5 €" << true;
        QTest::newRow("line break inside") << "a\r\nb" << "xa\r\nby" << true;
        QTest::newRow("empty finds nothing") << "" << "Editor" << false;
        QTest::newRow("character no file holds") << "日" << "Editor" << false;
        // It would arrive as the code page's "?" if it were not refused.
        QTest::newRow("character no file holds, field with ?") << "日" << "Wer?" << false;
        QTest::newRow("longer than the field") << "Editorxx" << "Editor" << false;
    }
    void trifft()
    {
        QFETCH(QString, suche);
        QFETCH(QString, feldText);
        QFETCH(bool, treffer);
        const Volltextsuche v(suche);
        QVERIFY(feldText.size() <= 10); // fits every field, the date's too
        for (int feld = 0; feld < 8; ++feld)
            QCOMPARE(v.trifft(satzMit(feld, feldText)), treffer);
    }
};

QTEST_APPLESS_MAIN(TestVolltextsuche)
#include "tst_volltextsuche.moc"
