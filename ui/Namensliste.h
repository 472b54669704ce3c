#pragma once

#include <QListView>

#include <utility>

// The list of program names: one column of rows of one height, placed by arithmetic. A plain
// QListView lays out every row again after each row put in or taken out, which at a million
// names costs more than the store that caused it; here a change costs a repaint of what is in
// sight. Keys, mouse, scrolling, selection and accessibility behave as in a QListView showing
// one column of uniform rows, whose class this stays for styles and assistive technology.
class Namensliste : public QListView {
    Q_OBJECT
public:
    explicit Namensliste(QWidget *eltern = nullptr);

    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &punkt) const override;
    void doItemsLayout() override;

protected:
    void paintEvent(QPaintEvent *ereignis) override;
    void scrollContentsBy(int dx, int dy) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    QModelIndex moveCursor(CursorAction aktion, Qt::KeyboardModifiers tasten) override;
    void setSelection(const QRect &rechteck, QItemSelectionModel::SelectionFlags befehl) override;
    QRegion visualRegionForSelection(const QItemSelection &auswahl) const override;
    void updateGeometries() override;
    void selectionChanged(const QItemSelection &gewaehlt, const QItemSelection &abgewaehlt) override;
    void currentChanged(const QModelIndex &aktuell, const QModelIndex &vorher) override;
    void focusInEvent(QFocusEvent *ereignis) override;

private:
    int zeilen() const;
    int zeilenhoehe() const;
    bool proZeile() const { return verticalScrollMode() == ScrollPerItem; }
    // Rows wholly in sight in a viewport this high, at least one.
    int sichtbareZeilen() const;
    // The row at `y` in contents coordinates, or -1 beside the rows.
    int zeileBei(int y) const;
    // The first and last row showing between the viewport's lines `oben` and `unten`; none
    // when the first comes after the last.
    std::pair<int, int> zeilenZwischen(int oben, int unten) const;
    QModelIndex zeilenIndex(int zeile) const;
    void zugaenglichMelden(int art, const QModelIndex &index);
    // The current row's focus event, sent once the event in hand is done.
    void aktuelleZeileMelden();

    // Taken from the item delegate at each layout; a name shows on one line, so one row's
    // height is every row's.
    mutable int m_zeilenhoehe = 0;
    bool m_meldungAussteht = false;
};
