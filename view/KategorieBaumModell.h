#pragma once

#include "view/Ansicht.h"

#include <QAbstractItemModel>

#include <memory>

// The category tree as a model of two levels: categories, and under each the names of its
// programs. Built as a whole from one view rebuild. A program node gives its record's index
// under SatzRolle; a category node gives nothing there.
class KategorieBaumModell : public QAbstractItemModel {
    Q_OBJECT
public:
    static constexpr int SatzRolle = Qt::UserRole + 1;

    explicit KategorieBaumModell(QObject *parent = nullptr);

    void setzen(std::shared_ptr<const Ansicht> ansicht);
    void leeren();

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    std::shared_ptr<const Ansicht> m_ansicht;
};
