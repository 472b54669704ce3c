#include "view/AuswahlHalter.h"

void AuswahlHalter::select(const QItemSelection &auswahl, QItemSelectionModel::SelectionFlags befehl)
{
    if (!m_leeren && leerteAuswahl(auswahl, befehl))
        return;
    QItemSelectionModel::select(auswahl, befehl);
}

// Applies the command to a copy of the selection. A selection whose entries are gone (the model
// was reset) holds no valid index and may be cleared.
bool AuswahlHalter::leerteAuswahl(const QItemSelection &auswahl, QItemSelectionModel::SelectionFlags befehl) const
{
    if (!model() || model()->rowCount() == 0 || selectedIndexes().isEmpty())
        return false;
    QItemSelection danach = befehl.testFlag(Clear) ? QItemSelection() : selection();
    for (const SelectionFlag art : {Select, Deselect, Toggle})
        if (befehl.testFlag(art))
            danach.merge(auswahl, art);
    return danach.indexes().isEmpty();
}

void AuswahlHalter::leeren()
{
    m_leeren = true;
    clear();
    m_leeren = false;
}
