#include "view/ProgrammListeModell.h"

ProgrammListeModell::ProgrammListeModell(QObject *parent) : QAbstractListModel(parent) {}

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
    case Qt::AccessibleTextRole:
        return m_ansicht->name(zeile);
    case EintragRolle:
        return m_ansicht->eintrag(zeile);
    default:
        return {};
    }
}
