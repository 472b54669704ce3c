/*
 * Runs one selection command per table row against a fresh three-entry model and compares the rows
 * selected afterwards. befehle_data() names the command and the row it aims at as a single string,
 * such as "toggle 0", and befehle() splits that string and turns it into a call on the selection.
 * Row 1 is selected before each command, so the expected lists show what became of it.
 */
#include "view/AuswahlHalter.h"

#include <QStringListModel>
#include <QTest>

// The list's selection model: no command empties a selection while entries are there; new
// model content starts without one.
class TestAuswahlHalter : public QObject {
    Q_OBJECT

private slots:
    void befehle_data()
    {
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<QList<int>>("danach"); // selected rows, row 1 selected before
        // In a plain QItemSelectionModel the first four commands would leave nothing selected;
        // here row 1 has to survive them.
        QTest::newRow("clear") << "clear" << QList<int>{1};
        QTest::newRow("deselect the selected") << "deselect 1" << QList<int>{1};
        QTest::newRow("toggle the selected") << "toggle 1" << QList<int>{1};
        QTest::newRow("clear and select nothing") << "clearselect -1" << QList<int>{1};
        QTest::newRow("clear and select another") << "clearselect 2" << QList<int>{2};
        QTest::newRow("select another too") << "select 0" << QList<int>{0, 1};
        QTest::newRow("toggle another") << "toggle 0" << QList<int>{0, 1};
        QTest::newRow("new model content") << "reset" << QList<int>{};
    }
    void befehle()
    {
        QFETCH(QString, befehl);
        QFETCH(QList<int>, danach);
        QStringListModel modell({"a", "b", "c"});
        AuswahlHalter auswahl(&modell);
        auswahl.select(modell.index(1), QItemSelectionModel::ClearAndSelect);

        const QString art = befehl.section(QLatin1Char(' '), 0, 0);
        // "clearselect -1" gives an invalid index, hence a selection of nothing. "clear" and
        // "reset" carry no number, so toInt() yields 0, which their branches do not use.
        const QModelIndex ziel = modell.index(befehl.section(QLatin1Char(' '), 1).toInt());
        if (art == QLatin1String("clear"))
            auswahl.clearSelection();
        else if (art == QLatin1String("deselect"))
            auswahl.select(ziel, QItemSelectionModel::Deselect);
        else if (art == QLatin1String("toggle"))
            auswahl.select(ziel, QItemSelectionModel::Toggle);
        else if (art == QLatin1String("clearselect"))
            auswahl.select(ziel, QItemSelectionModel::ClearAndSelect);
        else if (art == QLatin1String("select"))
            auswahl.select(ziel, QItemSelectionModel::Select);
        else
            modell.setStringList({"x", "y"});

        QList<int> zeilen;
        for (const QModelIndex &i : auswahl.selectedIndexes())
            zeilen << i.row();
        // selectedIndexes() follows the order of the selection ranges, not of the rows, so {1, 0}
        // has to become {0, 1} first.
        std::sort(zeilen.begin(), zeilen.end());
        QCOMPARE(zeilen, danach);
        QCOMPARE(auswahl.hasSelection(), !danach.isEmpty());
    }
};

QTEST_MAIN(TestAuswahlHalter)
#include "tst_auswahlhalter.moc"
