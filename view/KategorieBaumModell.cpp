/*
 * Presents a shared view to Qt as a two-level tree, reading it in place and keeping no copy of the
 * nodes. A program's index carries its category's id, not its category's row, and the view's
 * knotenZeile turns that id back into a row. So baum and knotenZeile must agree whenever Qt
 * resolves an index. One path exchanges the whole view under a model reset; the other changes the
 * shown view row by row, each change between Qt's begin and end calls.
 */
#include "view/KategorieBaumModell.h"

namespace {

// Internal id of a node: 0 for a category, its category's id + 1 for one of its programs. The id
// stays when nodes are put in or taken out before the category's own.
constexpr quintptr KategorieId = 0;

} // namespace

KategorieBaumModell::KategorieBaumModell(QObject *eltern) : QAbstractItemModel(eltern) {}

void KategorieBaumModell::setzen(std::shared_ptr<const Ansicht> ansicht)
{
    beginResetModel();
    m_ansicht = std::move(ansicht);
    endResetModel();
}

void KategorieBaumModell::leeren()
{
    // Without a view rowCount gives 0 for any parent, so index() refuses every row and never
    // reaches the null pointer.
    setzen(nullptr);
}

QModelIndex KategorieBaumModell::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0 || row >= rowCount(parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, 0, KategorieId);
    // For category 4 the internal id is 5, and knotenVon later looks up knotenZeile[4]; the added
    // one keeps category 0 apart from KategorieId.
    return createIndex(row, 0,
                       static_cast<quintptr>(m_ansicht->baum[static_cast<std::size_t>(parent.row())].kategorie) + 1);
}

std::size_t KategorieBaumModell::knotenVon(const QModelIndex &programm) const
{
    // Only for program indexes: a category's id of 0 would wrap around here, so both callers rule
    // it out first.
    return static_cast<std::size_t>(m_ansicht->knotenZeile[programm.internalId() - 1]);
}

QModelIndex KategorieBaumModell::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == KategorieId)
        return {};
    return createIndex(static_cast<int>(knotenVon(child)), 0, KategorieId);
}

int KategorieBaumModell::rowCount(const QModelIndex &parent) const
{
    if (!m_ansicht)
        return 0;
    if (!parent.isValid())
        return static_cast<int>(m_ansicht->baum.size());
    if (parent.internalId() != KategorieId)
        return 0;
    return static_cast<int>(m_ansicht->baum[static_cast<std::size_t>(parent.row())].programme.size());
}

int KategorieBaumModell::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant KategorieBaumModell::data(const QModelIndex &index, int role) const
{
    if (!m_ansicht || !index.isValid())
        return {};
    const bool text = role == Qt::DisplayRole || role == Qt::AccessibleTextRole;
    if (index.internalId() == KategorieId)
        return text ? QVariant(
                   m_ansicht->kategorien.text(m_ansicht->baum[static_cast<std::size_t>(index.row())].kategorie))
                    : QVariant();
    const Programmknoten &p = m_ansicht->baum[knotenVon(index)].programme[static_cast<std::size_t>(index.row())];
    if (text)
        return m_ansicht->namen.text(m_ansicht->nameVon(p.index));
    if (role == SatzRolle)
        return QVariant::fromValue(p.index);
    return {};
}

void KategorieBaumModell::knotenEinfuegen(Ansicht &ansicht, std::size_t zeile, std::uint32_t kategorie)
{
    // The caller's reference gives the write access that the model's own const pointer withholds,
    // so both must mean the same object.
    Q_ASSERT(&ansicht == m_ansicht.get());
    beginInsertRows({}, static_cast<int>(zeile), static_cast<int>(zeile));
    ansicht.baum.insert(ansicht.baum.begin() + static_cast<std::ptrdiff_t>(zeile), ansicht.knoten(kategorie));
    // Must come before endInsertRows: after an insertion at row 2, the category once there stands
    // at row 3, and its programs' parent() has to say so.
    ansicht.knotenZeilenZaehlen();
    endInsertRows();
}

void KategorieBaumModell::knotenEntfernen(Ansicht &ansicht, std::size_t zeile)
{
    Q_ASSERT(&ansicht == m_ansicht.get());
    // Announced while the node still stands, because Qt follows parent() to find the persistent
    // indexes beneath it.
    beginRemoveRows({}, static_cast<int>(zeile), static_cast<int>(zeile));
    ansicht.baum.erase(ansicht.baum.begin() + static_cast<std::ptrdiff_t>(zeile));
    ansicht.knotenZeilenZaehlen();
    endRemoveRows();
}

void KategorieBaumModell::programmEinfuegen(Ansicht &ansicht, std::size_t knoten, std::size_t zeile, Programmknoten p)
{
    Q_ASSERT(&ansicht == m_ansicht.get());
    GrossesFeld<Programmknoten> &programme = ansicht.baum[knoten].programme;
    // No category moves here, so knotenZeile stays valid; `zeile` may equal the number of
    // programs, which appends.
    beginInsertRows(index(static_cast<int>(knoten), 0), static_cast<int>(zeile), static_cast<int>(zeile));
    programme.insert(programme.begin() + static_cast<std::ptrdiff_t>(zeile), p);
    endInsertRows();
}

void KategorieBaumModell::programmEntfernen(Ansicht &ansicht, std::size_t knoten, std::size_t zeile)
{
    Q_ASSERT(&ansicht == m_ansicht.get());
    GrossesFeld<Programmknoten> &programme = ansicht.baum[knoten].programme;
    beginRemoveRows(index(static_cast<int>(knoten), 0), static_cast<int>(zeile), static_cast<int>(zeile));
    programme.erase(programme.begin() + static_cast<std::ptrdiff_t>(zeile));
    endRemoveRows();
}

// Without this the header of the hidden column would read "1".
QVariant KategorieBaumModell::headerData(int section, Qt::Orientation orientation, int role) const
{
    Q_UNUSED(section)
    Q_UNUSED(orientation)
    Q_UNUSED(role)
    return {};
}
