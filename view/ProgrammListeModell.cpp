/*
 * Presents a shared view snapshot as a flat, one-column list and reads every row from it on
 * demand, keeping no copy of its own. Replacing the snapshot resets the model, while single
 * entries are changed in the snapshot itself between the begin and end calls Qt requires. Without
 * a snapshot the list is empty.
 */
#include "view/ProgrammListeModell.h"

ProgrammListeModell::ProgrammListeModell(QObject *eltern) : QAbstractListModel(eltern) {}

void ProgrammListeModell::setzen(std::shared_ptr<const Ansicht> ansicht)
{
    beginResetModel();
    m_ansicht = std::move(ansicht);
    endResetModel();
}

void ProgrammListeModell::leeren()
{
    setzen(nullptr);
}

QModelIndex ProgrammListeModell::index(int row, int column, const QModelIndex &parent) const
{
    // Also refuses a child of any row, as a flat list has none.
    if (row < 0 || column != 0 || parent.isValid() || !m_ansicht
        || static_cast<std::size_t>(row) >= m_ansicht->anzahlSaetze())
        return {};
    return createIndex(row, 0);
}

int ProgrammListeModell::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_ansicht)
        return 0;
    return static_cast<int>(m_ansicht->anzahlSaetze());
}

QVariant ProgrammListeModell::data(const QModelIndex &index, int role) const
{
    if (!m_ansicht || !index.isValid() || index.row() >= rowCount())
        return {};
    const auto zeile = static_cast<std::size_t>(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return m_ansicht->name(zeile);
    case EintragRolle: return m_ansicht->eintrag(zeile);
    default: return {};
    }
}

void ProgrammListeModell::eintragEinfuegen(Ansicht &ansicht, std::size_t zeile, Listenposten p)
{
    // The model holds its view as const, so the caller passes the same object in writable form;
    // changing another one would announce rows that never changed.
    Q_ASSERT(&ansicht == m_ansicht.get());
    // `zeile` is the new entry's row afterwards; the list's size appends.
    beginInsertRows({}, static_cast<int>(zeile), static_cast<int>(zeile));
    ansicht.liste.insert(ansicht.liste.begin() + static_cast<std::ptrdiff_t>(zeile), p);
    endInsertRows();
}

void ProgrammListeModell::eintragEntfernen(Ansicht &ansicht, std::size_t zeile)
{
    Q_ASSERT(&ansicht == m_ansicht.get());
    beginRemoveRows({}, static_cast<int>(zeile), static_cast<int>(zeile));
    ansicht.liste.erase(ansicht.liste.begin() + static_cast<std::ptrdiff_t>(zeile));
    endRemoveRows();
}
