#include "ui/Namensliste.h"

#include <QAbstractItemDelegate>
#include <QAccessible>
#include <QCursor>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

Namensliste::Namensliste(QWidget *eltern) : QListView(eltern)
{
    setUniformItemSizes(true);
}

int Namensliste::zeilen() const
{
    return model() ? model()->rowCount(rootIndex()) : 0;
}

// As a list of uniform rows measures them: the delegate's size for the last row.
int Namensliste::zeilenhoehe() const
{
    if (m_zeilenhoehe > 0)
        return m_zeilenhoehe;
    const int n = zeilen();
    if (n == 0)
        return std::max(1, fontMetrics().height());
    const QModelIndex muster = zeilenIndex(n - 1);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    m_zeilenhoehe = std::max(1, itemDelegateForIndex(muster)->sizeHint(option, muster).height());
    return m_zeilenhoehe;
}

int Namensliste::sichtbareZeilen() const
{
    return std::max(1, viewport()->height() / zeilenhoehe());
}

int Namensliste::zeileBei(int y) const
{
    if (y < 0)
        return -1;
    const int zeile = y / zeilenhoehe();
    return zeile < zeilen() ? zeile : -1;
}

std::pair<int, int> Namensliste::zeilenZwischen(int oben, int unten) const
{
    const int h = zeilenhoehe();
    return {std::max(0, (oben + verticalOffset()) / h), std::min(zeilen() - 1, (unten + verticalOffset()) / h)};
}

QModelIndex Namensliste::zeilenIndex(int zeile) const
{
    return model()->index(zeile, modelColumn(), rootIndex());
}

void Namensliste::doItemsLayout()
{
    m_zeilenhoehe = 0; // the font, the style or the rows may have changed
    // Past QListView's, which lays out every row.
    QAbstractItemView::doItemsLayout(); // NOLINT(bugprone-parent-virtual-call)
}

int Namensliste::horizontalOffset() const
{
    return 0; // the rows are as wide as the viewport
}

int Namensliste::verticalOffset() const
{
    const int wert = verticalScrollBar()->value();
    return proZeile() ? wert * zeilenhoehe() : wert;
}

QRect Namensliste::visualRect(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex()
        || index.column() != modelColumn())
        return {};
    const int h = zeilenhoehe();
    return QRect(0, index.row() * h - verticalOffset(), viewport()->width(), h);
}

QModelIndex Namensliste::indexAt(const QPoint &punkt) const
{
    if (!model() || punkt.x() < 0 || punkt.x() >= viewport()->width())
        return {};
    const int zeile = zeileBei(punkt.y() + verticalOffset());
    return zeile < 0 ? QModelIndex() : zeilenIndex(zeile);
}

void Namensliste::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    const QRect rechteck = visualRect(index);
    if (!rechteck.isValid())
        return;
    const QRect bereich = viewport()->rect();
    if (hint == EnsureVisible && bereich.contains(rechteck)) {
        viewport()->update(rechteck);
        return;
    }
    if (hint == EnsureVisible)
        hint = rechteck.top() < bereich.top() ? PositionAtTop : PositionAtBottom;
    QScrollBar *leiste = verticalScrollBar();
    if (proZeile()) {
        const int zeile = index.row();
        const int imBild = std::min(sichtbareZeilen(), zeile + 1);
        if (hint == PositionAtTop)
            leiste->setValue(zeile);
        else if (hint == PositionAtBottom)
            leiste->setValue(zeile - imBild + 1);
        else
            leiste->setValue(zeile - imBild / 2);
        return;
    }
    int wert = leiste->value();
    if (hint == PositionAtTop)
        wert += rechteck.top();
    else if (hint == PositionAtBottom)
        wert += std::min(rechteck.top(), rechteck.bottom() - bereich.height() + 1);
    else
        wert += rechteck.top() - (bereich.height() - rechteck.height()) / 2;
    leiste->setValue(wert);
}

void Namensliste::updateGeometries()
{
    QScrollBar *leiste = verticalScrollBar();
    const int n = zeilen();
    if (geometry().isEmpty() || n == 0 || model()->columnCount(rootIndex()) <= 0) {
        leiste->setRange(0, 0);
    } else if (proZeile()) {
        // All rows in sight: a list view's page is one more than its rows.
        const int seite = n * zeilenhoehe() <= viewport()->height() ? n + 1 : sichtbareZeilen();
        leiste->setSingleStep(1);
        leiste->setPageStep(seite);
        leiste->setRange(0, std::max(0, n - seite));
    } else {
        leiste->setSingleStep(zeilenhoehe());
        leiste->setPageStep(viewport()->height());
        leiste->setRange(0, std::max(0, n * zeilenhoehe() - viewport()->height()));
    }
    horizontalScrollBar()->setRange(0, 0);
    // Past QListView's, which sets the scroll bars from its own layout of the rows.
    QAbstractItemView::updateGeometries(); // NOLINT(bugprone-parent-virtual-call)
}

void Namensliste::scrollContentsBy(int dx, int dy)
{
    Q_UNUSED(dx)
    viewport()->scroll(0, proZeile() ? dy * zeilenhoehe() : dy);
}

// Up and Down move by one row, Page Up and Page Down by a page less one row, Home and End to the
// ends; left and right of a single column there is nothing to move to.
QModelIndex Namensliste::moveCursor(CursorAction aktion, Qt::KeyboardModifiers tasten)
{
    Q_UNUSED(tasten)
    const int n = zeilen();
    if (n == 0)
        return {};
    const QModelIndex aktuell = currentIndex();
    if (!aktuell.isValid())
        return zeilenIndex(0);
    const int zeile = aktuell.row();
    const int seite = std::max(1, sichtbareZeilen() - 1);
    int ziel = zeile;
    switch (aktion) {
    case MoveUp:
    case MovePrevious: ziel = zeile - 1; break;
    case MoveDown:
    case MoveNext: ziel = zeile + 1; break;
    case MovePageUp: ziel = std::max(0, zeile - seite); break;
    case MovePageDown: ziel = std::min(n - 1, zeile + seite); break;
    case MoveHome: ziel = 0; break;
    case MoveEnd: ziel = n - 1; break;
    case MoveLeft:
    case MoveRight: break;
    }
    return ziel < 0 || ziel >= n ? aktuell : zeilenIndex(ziel);
}

// A click selects the row under it, nothing beside the rows; a stretch from one row to another
// selects the rows between.
void Namensliste::setSelection(const QRect &rechteck, QItemSelectionModel::SelectionFlags befehl)
{
    if (!selectionModel())
        return;
    const int oben = zeileBei(rechteck.top() + verticalOffset());
    const int unten = zeileBei(rechteck.bottom() + verticalOffset());
    QItemSelection auswahl;
    if (rechteck.left() >= 0 && oben >= 0 && unten >= 0)
        auswahl.select(zeilenIndex(std::min(oben, unten)), zeilenIndex(std::max(oben, unten)));
    selectionModel()->select(auswahl, befehl);
}

QRegion Namensliste::visualRegionForSelection(const QItemSelection &auswahl) const
{
    const auto [erste, letzte] = zeilenZwischen(0, viewport()->height() - 1);
    QRegion region;
    for (const QItemSelectionRange &bereich : auswahl) {
        if (!bereich.isValid() || bereich.parent() != rootIndex() || bereich.left() > modelColumn()
            || bereich.right() < modelColumn())
            continue;
        const int von = std::max(bereich.top(), erste);
        const int bis = std::min(bereich.bottom(), letzte);
        if (von <= bis)
            region += visualRect(zeilenIndex(von)).united(visualRect(zeilenIndex(bis)));
    }
    return region;
}

// The rows in sight, drawn as a list view draws its items.
void Namensliste::paintEvent(QPaintEvent *ereignis)
{
    if (zeilen() == 0 || !itemDelegate())
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QPainter maler(viewport());
    const QStyle::State grundzustand = option.state;
    const bool aktiviert = grundzustand & QStyle::State_Enabled;
    const QModelIndex aktuell = currentIndex();
    const bool fokus = (hasFocus() || viewport()->hasFocus()) && aktuell.isValid();
    const QModelIndex unterMaus
        = viewport()->underMouse() ? indexAt(viewport()->mapFromGlobal(QCursor::pos())) : QModelIndex();
    const auto [von, bis] = zeilenZwischen(ereignis->rect().top(), ereignis->rect().bottom());
    for (int zeile = von; zeile <= bis; ++zeile) {
        const QModelIndex index = zeilenIndex(zeile);
        option.rect = visualRect(index);
        option.state = grundzustand;
        if (selectionModel() && selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (aktiviert) {
            const bool eintragAktiv = model()->flags(index) & Qt::ItemIsEnabled;
            option.state.setFlag(QStyle::State_Enabled, eintragAktiv);
            option.palette.setCurrentColorGroup(eintragAktiv ? QPalette::Normal : QPalette::Disabled);
        }
        option.state.setFlag(QStyle::State_HasFocus, fokus && index == aktuell);
        option.state.setFlag(QStyle::State_MouseOver, index == unterMaus);
        if (alternatingRowColors()) {
            option.features.setFlag(QStyleOptionViewItem::Alternate, zeile & 1);
            QStyleOptionViewItem grund = option;
            grund.state &= ~QStyle::State_Selected;
            style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &grund, &maler, this);
        }
        itemDelegateForIndex(index)->paint(&maler, option, index);
    }
}

void Namensliste::selectionChanged(const QItemSelection &gewaehlt, const QItemSelection &abgewaehlt)
{
    zugaenglichMelden(QAccessible::SelectionAdd, gewaehlt.indexes().value(0));
    zugaenglichMelden(QAccessible::SelectionRemove, abgewaehlt.indexes().value(0));
    // Past QListView's, which announces rows by its own layout; they are announced above.
    QAbstractItemView::selectionChanged(gewaehlt, abgewaehlt); // NOLINT(bugprone-parent-virtual-call)
    // The first Down selects the row the focus frame stands on already: the current row does
    // not move, yet the user has arrived on it.
    if (gewaehlt.contains(currentIndex()))
        aktuelleZeileMelden();
}

void Namensliste::currentChanged(const QModelIndex &aktuell, const QModelIndex &vorher)
{
    // Past QListView's, which announces the row by its own layout; it is announced below.
    QAbstractItemView::currentChanged(aktuell, vorher); // NOLINT(bugprone-parent-virtual-call)
    aktuelleZeileMelden();
}

// Qt reports the list itself as focused only after this handler, and a screen reader reads the
// last focus event: the row's must come later.
void Namensliste::focusInEvent(QFocusEvent *ereignis)
{
    QListView::focusInEvent(ereignis);
    aktuelleZeileMelden();
}

// A move sends its selection and current changes one after the other (a click: the current row,
// then the selection; a key: the other way round); they are announced as one focus event, after
// the list's own.
void Namensliste::aktuelleZeileMelden()
{
    if (m_meldungAussteht || !QAccessible::isActive() || !hasFocus())
        return;
    m_meldungAussteht = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_meldungAussteht = false;
            if (hasFocus())
                zugaenglichMelden(QAccessible::Focus, currentIndex());
        },
        Qt::QueuedConnection);
}

// Assistive technology learns which row changed; a row's child number is its row.
void Namensliste::zugaenglichMelden(int art, const QModelIndex &index)
{
    if (!QAccessible::isActive() || !index.isValid())
        return;
    QAccessibleEvent meldung(this, static_cast<QAccessible::Event>(art));
    meldung.setChild(index.row());
    QAccessible::updateAccessibility(&meldung);
}
