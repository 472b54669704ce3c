#pragma once

#include <QItemSelectionModel>

// The selection of the program-name list: while the list has entries and one is selected, no
// command empties it. A click beside the entries, a Ctrl+click on the selected entry and
// Ctrl+Space ask to clear or deselect; the entry stays selected, so the record buttons always
// have an entry to act on. A new model content (a rebuild) starts without a selection, and so
// does a view changed in place (leeren()).
class AuswahlHalter : public QItemSelectionModel {
    Q_OBJECT
public:
    using QItemSelectionModel::QItemSelectionModel;
    using QItemSelectionModel::select;

    void select(const QItemSelection &auswahl, QItemSelectionModel::SelectionFlags befehl) override;
    // Empties the selection for the program, as a rebuild does, when the view changes in place.
    void leeren();

private:
    bool m_leeren = false;
    bool leerteAuswahl(const QItemSelection &auswahl, QItemSelectionModel::SelectionFlags befehl) const;
};
