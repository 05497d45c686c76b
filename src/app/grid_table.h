#pragma once
// The spreadsheet-like grid of the reference yagi and feed types windows: a QTableView over a
// table model of text cells, with the operations those windows need (load and save the grid
// file, import a workbook's first sheet with progress, set the row count, select a cell, read
// the current cell). Fixed rows and columns are shaded and cannot be selected.
#include <QAbstractTableModel>
#include <QColor>
#include <QTableView>
#include <functional>
#include <map>

#include "antenna/reference_grid.h"
#include "files/workbook.h"

namespace moonrig::app {

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setTable(GridTable table);
    const GridTable& table() const { return table_; }
    void setRowCount(int rows);
    // Background of a cell that is not fixed; none by default.
    void setCellColour(std::function<QColor(int column, int row)> colour) { colour_ = std::move(colour); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    GridTable table_;
    std::function<QColor(int, int)> colour_;
};

class GridTableView : public QTableView {
    Q_OBJECT
public:
    explicit GridTableView(QWidget* parent = nullptr);

    // Each returns "" or what went wrong (naming the file); on failure the grid is unchanged.
    QString loadFile(const QString& path);
    QString saveFile(const QString& path) const;
    QString importWorkbook(const QString& path, const files::ImportProgress& progress);

    void setGrid(GridTable table);
    const GridTable& grid() const { return model_->table(); }
    GridModel* gridModel() const { return model_; }
    void setRowCount(int rows);
    void selectCell(int column, int row);
    int currentRow() const;
    int currentColumn() const;
    QString cellText(int column, int row) const;

signals:
    void cellClicked(int column, int row);
    void cellDoubleClicked(int column, int row);
    void keyPressed(QKeyEvent* e);   // keys that do not move the selection

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    GridModel* model_;
};

}  // namespace moonrig::app
