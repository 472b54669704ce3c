#include "view/KategorieBaumModell.h"

namespace {

// Internal id of a node: 0 for a category, the category's row + 1 for one of its programs.
constexpr quintptr KategorieId = 0;

} // namespace

KategorieBaumModell::KategorieBaumModell(QObject *parent) : QAbstractItemModel(parent) {}

void KategorieBaumModell::setzen(std::shared_ptr<const Ansicht> ansicht)
{
    beginResetModel();
    m_ansicht = std::move(ansicht);
    endResetModel();
}

void KategorieBaumModell::leeren()
{
    setzen(nullptr);
}

QModelIndex KategorieBaumModell::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0 || row >= rowCount(parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, 0, KategorieId);
    return createIndex(row, 0, static_cast<quintptr>(parent.row()) + 1);
}

QModelIndex KategorieBaumModell::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == KategorieId)
        return {};
    return createIndex(static_cast<int>(child.internalId() - 1), 0, KategorieId);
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
        return text ? QVariant(m_ansicht->kategorien.text(m_ansicht->baum[static_cast<std::size_t>(index.row())].kategorie))
                    : QVariant();
    const Programmknoten &p = m_ansicht->baum[index.internalId() - 1].programme[static_cast<std::size_t>(index.row())];
    if (text)
        return m_ansicht->namen.text(p.name);
    if (role == SatzRolle)
        return QVariant::fromValue(p.index);
    return {};
}
