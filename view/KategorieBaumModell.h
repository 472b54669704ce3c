#pragma once

#include "view/Ansicht.h"

#include <QAbstractItemModel>

#include <memory>

// The category tree as a model of two levels: categories, and under each the names of its
// programs. Built as a whole from one view rebuild, and changed node by node when one record
// changes. A program node gives its record's index under SatzRolle; a category node gives
// nothing there.
class KategorieBaumModell : public QAbstractItemModel {
    Q_OBJECT
public:
    static constexpr int SatzRolle = Qt::UserRole + 1;

    explicit KategorieBaumModell(QObject *eltern = nullptr);

    void setzen(std::shared_ptr<const Ansicht> ansicht);
    void leeren();

    // Changes of the view this model shows, each announced to the views around it.
    void knotenEinfuegen(Ansicht &ansicht, std::size_t zeile, std::uint32_t kategorie);
    void knotenEntfernen(Ansicht &ansicht, std::size_t zeile);
    void programmEinfuegen(Ansicht &ansicht, std::size_t knoten, std::size_t zeile, Programmknoten p);
    void programmEntfernen(Ansicht &ansicht, std::size_t knoten, std::size_t zeile);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // The tree's one column has no caption, for the eye or for assistive technology.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::size_t knotenVon(const QModelIndex &programm) const;

    std::shared_ptr<const Ansicht> m_ansicht;
};
