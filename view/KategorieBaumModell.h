#pragma once

#include "view/Ansicht.h"

#include <QAbstractItemModel>

#include <memory>

// The category tree as a model of two levels: categories, and under each the names of its
// programs. Built as a whole from one view rebuild.
class KategorieBaumModell : public QAbstractItemModel {
    Q_OBJECT
public:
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
