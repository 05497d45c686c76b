#include "grid_table.h"

#include <QHeaderView>
#include <QKeyEvent>

#include "workbook_xlsx.h"

namespace moonrig::app {

void GridModel::setTable(GridTable table) {
    beginResetModel();
    table_ = std::move(table);
    endResetModel();
}

void GridModel::setRowCount(int rows) {
    beginResetModel();
    table_.SetRowCount(rows);
    endResetModel();
}

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : table_.rows; }
int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : table_.columns; }

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int r = index.row(), c = index.column();
    const bool fixed = r < table_.fixedRows || c < table_.fixedColumns;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return QString::fromStdString(table_.Cell(c, r));
    case Qt::BackgroundRole:
        if (fixed) return QColor(0xE0, 0xE0, 0xE0);
        if (colour_) {
            const QColor col = colour_(c, r);
            if (col.isValid()) return col;
        }
        return {};
    case Qt::FontRole:
        if (r < table_.fixedRows) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    }
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Fixed rows can be clicked (the windows read the click) but are never highlighted.
    if (index.row() < table_.fixedRows) return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

GridTableView::GridTableView(QWidget* parent) : QTableView(parent), model_(new GridModel(this)) {
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->setVisible(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    setWordWrap(false);
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& i) { emit cellClicked(i.column(), i.row()); });
    connect(this, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { emit cellDoubleClicked(i.column(), i.row()); });
}

QString GridTableView::loadFile(const QString& path) {
    std::string error;
    auto g = ReadGridFile(path.toStdString(), error);
    if (!g) return QString::fromStdString(error);
    setGrid(std::move(*g));
    return {};
}

QString GridTableView::saveFile(const QString& path) const {
    return QString::fromStdString(WriteGridFile(path.toStdString(), grid()));
}

QString GridTableView::importWorkbook(const QString& path, const files::ImportProgress& progress) {
    std::string error;
    auto sheet = ImportWorkbook(path.toStdString(), progress, error);
    if (!sheet) return QString::fromStdString(error);
    const GridTable& now = grid();
    setGrid(files::FitImportedSheet(*sheet, now.columns, now.fixedColumns, now.fixedRows));
    return {};
}

void GridTableView::setGrid(GridTable table) { model_->setTable(std::move(table)); }
void GridTableView::setRowCount(int rows) { model_->setRowCount(rows); }

void GridTableView::selectCell(int column, int row) {
    const QModelIndex i = model_->index(row, column);
    if (!i.isValid()) return;
    setCurrentIndex(i);
    scrollTo(i, QAbstractItemView::PositionAtCenter);
}

int GridTableView::currentRow() const { return currentIndex().isValid() ? currentIndex().row() : -1; }
int GridTableView::currentColumn() const { return currentIndex().isValid() ? currentIndex().column() : -1; }

QString GridTableView::cellText(int column, int row) const {
    return QString::fromStdString(grid().Cell(column, row));
}

void GridTableView::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        QTableView::keyPressEvent(e);
        return;
    default:
        emit keyPressed(e);
    }
}

}  // namespace moonrig::app
