#pragma once

#include "view/Ansicht.h"

#include <QAbstractListModel>

#include <memory>

// The program-name list as a model: filled as a whole from one view rebuild, and changed entry
// by entry when one record changes. Each row shows
// only its program name; the full entry with its key is there under EintragRolle, for the
// commands that lead from an entry back to its record.
class ProgrammListeModell : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int EintragRolle = Qt::UserRole + 1;

    explicit ProgrammListeModell(QObject *eltern = nullptr);

    void setzen(std::shared_ptr<const Ansicht> ansicht);
    void leeren();
    // Changes of the view this model shows, each announced to the views around it.
    void eintragEinfuegen(Ansicht &ansicht, std::size_t zeile, Listenposten p);
    void eintragEntfernen(Ansicht &ansicht, std::size_t zeile);
    const Ansicht *ansicht() const { return m_ansicht.get(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    // Without the two virtual calls of the general check: a list view asks for the index of
    // every row each time it lays out, which is after every entry put in or taken out.
    QModelIndex index(int row, int column = 0, const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    std::shared_ptr<const Ansicht> m_ansicht;
};
