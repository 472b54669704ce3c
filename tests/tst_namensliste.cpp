/*
 * Drives a Namensliste and a plain QListView through the same keys, clicks, scrolls and model
 * changes, and fails as soon as the two differ. The shared fixture puts both on one model, so a
 * change to the model reaches them together, while selection and scrolling are applied to each in
 * turn. Their visible state is then flattened into a string and compared; two tests compare
 * rendered pixels and accessibility data instead. The last test has no oracle: it counts index
 * requests to show that inserting a row into a huge list stays cheap. Slots ending in _data supply
 * the rows for the slot of the same name.
 */
#include "ui/Namensliste.h"

#include <QAbstractListModel>
#include <QAccessible>
#include <QApplication>
#include <QScrollBar>
#include <QStringListModel>
#include <QTest>

#include <functional>

namespace {

// The list of names beside a plain QListView set up the same way, on one model: whatever the
// user does to both, both must end the same. The QListView is the oracle.
struct Paar {
    // Declared before the views, so it is destroyed after them and neither view outlives its
    // model.
    QStringListModel modell;
    QListView vorbild;
    Namensliste liste;

    // `modus` is a QAbstractItemView::ScrollMode passed as int, because the test tables carry it
    // in int columns. Both views get the same settings and size; a setting given to just one of
    // them would show up as a false difference.
    Paar(int zeilen, int modus)
    {
        QStringList namen;
        for (int i = 0; i < zeilen; ++i)
            namen << QStringLiteral("Programm %1").arg(i);
        modell.setStringList(namen);
        for (QListView *v : beide()) {
            v->setUniformItemSizes(true);
            v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            v->setSelectionMode(QAbstractItemView::SingleSelection);
            v->setEditTriggers(QAbstractItemView::NoEditTriggers);
            v->setVerticalScrollMode(static_cast<QAbstractItemView::ScrollMode>(modus));
            v->setModel(&modell);
            v->resize(193, 249);
            v->show();
        }
        // Lets the show and activation events arrive now, so that focus given by them is already
        // there to be cleared below.
        QCoreApplication::processEvents();
        // Whichever window came up active gave its list the focus and with it a current row.
        for (QListView *v : beide()) {
            v->clearFocus();
            v->selectionModel()->clearCurrentIndex();
        }
    }
    // The order is relied on: where results are collected in a list, index 0 is the oracle and
    // index 1 the Namensliste.
    QList<QListView *> beide() { return {&vorbild, &liste}; }
    // Each view has its own selection model, so the row has to be set on both. `zeile` must be an
    // existing row; otherwise the index is invalid and nothing gets selected.
    void waehlen(int zeile)
    {
        for (QListView *v : beide()) {
            v->selectionModel()->setCurrentIndex(modell.index(zeile), QItemSelectionModel::ClearAndSelect);
            v->scrollTo(modell.index(zeile));
        }
    }
};

// What a user can see and reach: the current and selected rows, the scroll bar, each row's
// place around the part in sight, and which row each point of the viewport hits.
QString zustand(QListView &v)
{
    QCoreApplication::processEvents(); // a pending layout
    QStringList teile;
    // Without a current index the row reads -1, so "no current row" is compared like any other
    // value.
    teile << QStringLiteral("aktuell %1").arg(v.currentIndex().row());
    QStringList gewaehlt;
    for (const QModelIndex &i : v.selectionModel()->selectedIndexes())
        gewaehlt << QString::number(i.row());
    teile << QStringLiteral("gewählt %1").arg(gewaehlt.join(QLatin1Char(',')));
    const QScrollBar *s = v.verticalScrollBar();
    // The value counts rows when scrolling per item and pixels when scrolling per pixel; the
    // comparison holds either way because both views use the same mode.
    teile << QStringLiteral("Leiste %1 in %2..%3, Seite %4, Schritt %5")
                 .arg(s->value())
                 .arg(s->minimum())
                 .arg(s->maximum())
                 .arg(s->pageStep())
                 .arg(s->singleStep());
    const int zeilen = v.model()->rowCount();
    // A miss gives row -1, raised to 0 here, so an empty or oddly scrolled view still yields a
    // valid start for the loop.
    const int oben = std::max(0, v.indexAt(QPoint(1, 0)).row());
    // Covers two rows before the topmost one up to 19 after it, cut to the model: with row 100 on
    // top these are rows 98 to 119, with row 195 on top of 200 they are 193 to 199. Rows out of
    // sight are included because visualRect must place them too.
    for (int r = std::max(0, oben - 2); r < std::min(zeilen, oben + 20); ++r) {
        const QRect q = v.visualRect(v.model()->index(r, 0));
        teile << QStringLiteral("Zeile %1: %2,%3 %4x%5").arg(r).arg(q.x()).arg(q.y()).arg(q.width()).arg(q.height());
    }
    QStringList treffer;
    // The grid starts two pixels above the viewport and runs past its foot, and the last x lies
    // one pixel beyond the right edge, so the answers for points outside are compared as well. A
    // point that hits no row adds -1.
    for (int y = -2; y < v.viewport()->height() + 2; y += 3)
        for (int x : {0, 100, v.viewport()->width() - 1, v.viewport()->width()})
            treffer << QString::number(v.indexAt(QPoint(x, y)).row());
    teile << QStringLiteral("Treffer ") + treffer.join(QLatin1Char(' '));
    return teile.join(QLatin1Char('\n'));
}

// A model that counts the indexes asked of it: a view that walks all rows asks for each.
class ZaehlModell : public QAbstractListModel {
public:
    explicit ZaehlModell(int zeilen) : m_zeilen(zeilen) {}
    int rowCount(const QModelIndex &eltern = {}) const override { return eltern.isValid() ? 0 : m_zeilen; }
    // Counts before delegating, so requests for invalid positions count too. The counter is
    // mutable because this method is const.
    QModelIndex index(int zeile, int spalte, const QModelIndex &eltern = {}) const override
    {
        ++abgefragt;
        return QAbstractListModel::index(zeile, spalte, eltern);
    }
    QVariant data(const QModelIndex &index, int rolle) const override
    {
        return rolle == Qt::DisplayRole ? QVariant(QStringLiteral("Name %1").arg(index.row())) : QVariant();
    }
    // The row count must change between the begin and end calls, since views read the new count
    // when the end signal arrives. `zeile` may run from 0 to the current count. Names derive from
    // the row number, so the row formerly at `zeile` shows the next number afterwards.
    void einfuegen(int zeile)
    {
        beginInsertRows({}, zeile, zeile);
        ++m_zeilen;
        endInsertRows();
    }
    mutable long abgefragt = 0;

private:
    int m_zeilen;
};

// Held as int so that they go straight into the int columns of the test tables.
constexpr int ProZeile = QAbstractItemView::ScrollPerItem;
constexpr int ProPixel = QAbstractItemView::ScrollPerPixel;

} // namespace

class TestNamensliste : public QObject {
    Q_OBJECT

private slots:
    void tastenWieListView_data()
    {
        QTest::addColumn<int>("modus");
        QTest::addColumn<int>("zeilen");
        QTest::addColumn<int>("start"); // -1: no current row
        QTest::addColumn<QString>("tasten");
        // Trimmed because a trailing space would make the later split yield an empty key name,
        // which maps to no key.
        const QString bisZumEnde = QStringLiteral("PageDown ").repeated(16).trimmed();
        // clang-format off
        for (int modus : {ProZeile, ProPixel}) {
            const QByteArray m = modus == ProZeile ? "per row: " : "per pixel: ";
            QTest::newRow(m + "down from none") << modus << 200 << -1 << "Down Down";
            QTest::newRow(m + "up at the top") << modus << 200 << 0 << "Up Down Up Up";
            QTest::newRow(m + "down past the page") << modus << 200 << 10 << "Down Down Down Down Down";
            QTest::newRow(m + "pages down to the end") << modus << 200 << 0 << bisZumEnde;
            QTest::newRow(m + "pages up from the end") << modus << 200 << 199 << "PageUp PageUp Up PageDown";
            QTest::newRow(m + "end, home") << modus << 200 << 50 << "End Down Home Up";
            QTest::newRow(m + "left and right") << modus << 200 << 50 << "Left Right";
            QTest::newRow(m + "pages in a short list") << modus << 5 << 1 << "PageDown PageUp End PageUp";
        }
        // clang-format on
    }
    void tastenWieListView()
    {
        QFETCH(int, modus);
        QFETCH(int, zeilen);
        QFETCH(int, start);
        QFETCH(QString, tasten);
        Paar p(zeilen, modus);
        if (start >= 0)
            p.waehlen(start);
        // Compared before the first key, so that a difference in the setup is not blamed on the
        // key handling.
        QCOMPARE(zustand(p.liste), zustand(p.vorbild));
        const QMap<QString, Qt::Key> namen{
            {"Down", Qt::Key_Down}, {"Up", Qt::Key_Up},   {"PageDown", Qt::Key_PageDown}, {"PageUp", Qt::Key_PageUp},
            {"Home", Qt::Key_Home}, {"End", Qt::Key_End}, {"Left", Qt::Key_Left},         {"Right", Qt::Key_Right}};
        // Comparing after each key makes the test stop at the first one that drives the views
        // apart, before later keys can hide it.
        for (const QString &taste : tasten.split(QLatin1Char(' '))) {
            for (QListView *v : p.beide())
                QTest::keyClick(v, namen.value(taste));
            QCOMPARE(zustand(p.liste), zustand(p.vorbild));
        }
    }

    void scrollToWieListView_data()
    {
        QTest::addColumn<int>("modus");
        QTest::addColumn<int>("oben"); // the row scrolled to the top first
        QTest::addColumn<int>("ziel");
        QTest::addColumn<int>("hinweis");
        // clang-format off
        for (int modus : {ProZeile, ProPixel}) {
            const QByteArray m = modus == ProZeile ? "per row: " : "per pixel: ";
            for (int hinweis : {QAbstractItemView::EnsureVisible, QAbstractItemView::PositionAtTop,
                                QAbstractItemView::PositionAtBottom, QAbstractItemView::PositionAtCenter}) {
                // The hint appears in the test name as its enum number: "per row: 2 above" is
                // PositionAtBottom with a target above the part in sight.
                const QByteArray h = m + QByteArray::number(hinweis);
                QTest::newRow(h + " in sight") << modus << 50 << 55 << hinweis;
                QTest::newRow(h + " above") << modus << 50 << 20 << hinweis;
                QTest::newRow(h + " below") << modus << 50 << 120 << hinweis;
                QTest::newRow(h + " first") << modus << 50 << 0 << hinweis;
                // Row 199 is the last of 200, so the scroll bar's maximum limits how far up it can
                // be placed, even with PositionAtTop.
                QTest::newRow(h + " last") << modus << 0 << 199 << hinweis;
                // Just three rows lie above row 3, so asking for it at the bottom or centre can
                // run into the start of the list.
                QTest::newRow(h + " near the top") << modus << 100 << 3 << hinweis;
            }
        }
        // clang-format on
    }
    void scrollToWieListView()
    {
        QFETCH(int, modus);
        QFETCH(int, oben);
        QFETCH(int, ziel);
        QFETCH(int, hinweis);
        Paar p(200, modus);
        for (QListView *v : p.beide()) {
            // Sets a known starting point first. From the initial position at row 0 no target
            // could lie above the part in sight.
            v->scrollTo(p.modell.index(oben), QAbstractItemView::PositionAtTop);
            v->scrollTo(p.modell.index(ziel), static_cast<QAbstractItemView::ScrollHint>(hinweis));
        }
        QCOMPARE(zustand(p.liste), zustand(p.vorbild));
    }

    void klickWieListView_data()
    {
        QTest::addColumn<int>("zeilen");
        QTest::addColumn<int>("oben");
        // Measured in viewport pixels, from the top of the part in sight and not from the first
        // row of the model.
        QTest::addColumn<int>("y");
        // clang-format off
        QTest::newRow("first row") << 200 << 0 << 2;
        QTest::newRow("a row's last pixel") << 200 << 0 << 16;
        QTest::newRow("scrolled") << 200 << 70 << 100;
        QTest::newRow("the viewport's foot") << 200 << 70 << 240;
        QTest::newRow("beside the rows") << 5 << 0 << 200;
        // clang-format on
    }
    void klickWieListView()
    {
        QFETCH(int, zeilen);
        QFETCH(int, oben);
        QFETCH(int, y);
        Paar p(zeilen, ProZeile);
        // Gives the click an existing selection to replace, or to keep or drop when it hits no
        // row.
        p.waehlen(1);
        for (QListView *v : p.beide()) {
            v->scrollTo(p.modell.index(oben), QAbstractItemView::PositionAtTop);
            // Sent to the viewport, the widget that receives mouse input in a scroll area.
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(30, y));
        }
        QCOMPARE(zustand(p.liste), zustand(p.vorbild));
    }

    // Rows put in and taken out around the current one, above it, below it and the current one
    // itself: the list keeps its current row and its place as a list view does.
    void aenderungenWieListView()
    {
        Paar p(200, ProZeile);
        p.waehlen(100);
        // insertRows adds an empty string and setData then names it, so the views handle a row
        // insertion followed by a data change.
        const auto einfuegen = [&](int zeile) {
            p.modell.insertRows(zeile, 1);
            p.modell.setData(p.modell.index(zeile), QStringLiteral("Neu %1").arg(zeile));
        };
        // The steps build on one another, and the lambdas look up rows when run, not when the
        // table is built. Starting with 200 rows and row 100 current, the first two inserts move
        // the current row to 101 and 102, the third makes 203 rows, and removing two at the top
        // brings it back to 100 of 201. Reading the current row from `liste` alone is enough, as
        // the preceding check found both views equal.
        const std::vector<std::pair<const char *, std::function<void()>>> schritte{
            {"insert above", [&] { einfuegen(3); }},
            {"insert in sight", [&] { einfuegen(p.liste.currentIndex().row()); }},
            {"insert at the end", [&] { einfuegen(p.modell.rowCount()); }},
            {"remove above", [&] { p.modell.removeRows(0, 2); }},
            {"remove the current", [&] { p.modell.removeRows(p.liste.currentIndex().row(), 1); }},
            {"remove all but three", [&] { p.modell.removeRows(3, p.modell.rowCount() - 3); }},
        };
        for (const auto &[name, schritt] : schritte) {
            schritt();
            QVERIFY2(zustand(p.liste) == zustand(p.vorbild), name);
        }
    }

    void bildWieListView_data()
    {
        QTest::addColumn<int>("gewaehlt"); // -1: none
        QTest::addColumn<bool>("fokus");
        QTest::addColumn<bool>("wechselfarben");
        // clang-format off
        QTest::newRow("nothing selected") << -1 << false << false;
        QTest::newRow("selected in sight") << 4 << false << false;
        QTest::newRow("selected, scrolled") << 90 << false << false;
        QTest::newRow("with the focus") << 6 << true << false;
        QTest::newRow("alternating rows") << 7 << false << true;
        // clang-format on
    }
    void bildWieListView()
    {
        QFETCH(int, gewaehlt);
        QFETCH(bool, fokus);
        QFETCH(bool, wechselfarben);
        Paar p(200, ProZeile);
        if (gewaehlt >= 0)
            p.waehlen(gewaehlt);
        QList<QImage> bilder;
        for (QListView *v : p.beide()) {
            v->setAlternatingRowColors(wechselfarben);
            // Just one window can be active, so each view is focused and grabbed within its own
            // pass, before the next takes the focus away. Activation arrives asynchronously, hence
            // the waiting check.
            if (fokus) {
                QApplication::setActiveWindow(v);
                v->setFocus();
                QTRY_VERIFY(v->hasFocus());
            }
            QCoreApplication::processEvents();
            bilder << v->grab().toImage();
        }
        // An exact comparison: one differing pixel, in the rows, the frame or the scroll bar,
        // fails the test.
        QVERIFY(bilder[0] == bilder[1]);
    }

    // Assistive technology finds the same rows in the same places, in sight and beside it.
    void zugaenglichWieListView()
    {
        Paar p(200, ProZeile);
        p.waehlen(30);
        QList<QStringList> gesehen;
        for (QListView *v : p.beide()) {
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(v);
            QStringList s{QStringLiteral("Kinder %1").arg(a->childCount())};
            for (int zeile : {0, 29, 30, 31, 46, 47, 199}) {
                const QRect ort = a->child(zeile)->rect();
                // Accessible rectangles are in screen coordinates and the two windows may stand in
                // different places. Subtracting the view's own origin makes them comparable: a row
                // at 401,317 in a view at 400,300 becomes 1,17.
                const QRect q = ort.translated(-v->mapToGlobal(QPoint(0, 0)));
                // Uses the unshifted rectangle, because childAt expects screen coordinates. For a
                // row out of sight it may find nothing, which is recorded as -1.
                QAccessibleInterface *getroffen = a->childAt(ort.center().x(), ort.center().y());
                s << QStringLiteral("Kind %1 bei %2,%3 %4x%5, getroffen %6")
                         .arg(zeile)
                         .arg(q.x())
                         .arg(q.y())
                         .arg(q.width())
                         .arg(q.height())
                         .arg(getroffen ? a->indexOfChild(getroffen) : -1);
            }
            gesehen << s;
        }
        QCOMPARE(gesehen[1], gesehen[0]);
    }

    // After the list has shown a hundred thousand rows, putting one in and selecting it asks the
    // model for a handful of indexes, not for every row.
    void einfuegenOhneDurchlauf()
    {
        ZaehlModell modell(100000);
        Namensliste liste;
        liste.setModel(&modell);
        liste.resize(193, 249);
        liste.show();
        liste.selectionModel()->setCurrentIndex(modell.index(50000, 0), QItemSelectionModel::ClearAndSelect);
        // Finishes the first layout before the counter is reset, so that its cost stays out of the
        // measurement.
        QCoreApplication::processEvents();
        modell.abgefragt = 0;
        modell.einfuegen(10);
        liste.selectionModel()->setCurrentIndex(modell.index(10, 0), QItemSelectionModel::ClearAndSelect);
        liste.scrollTo(modell.index(10, 0));
        // Runs layout work postponed by the insertion, so that its requests are counted too.
        QCoreApplication::processEvents();
        // The view stood around row 50000, so scrolling up just far enough to show row 10 leaves
        // it at the top.
        QCOMPARE(liste.indexAt(QPoint(1, 1)).row(), 10);
        // The count includes the few requests made by the test itself. A walk over the rows would
        // ask for about 100001 indexes, far above the limit, so the bound need not be tight.
        QVERIFY2(modell.abgefragt < 1000, qPrintable(QString::number(modell.abgefragt)));
    }
};

QTEST_MAIN(TestNamensliste)
#include "tst_namensliste.moc"
