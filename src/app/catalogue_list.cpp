#include "catalogue_list.h"

#include <algorithm>

#include <QKeyEvent>
#include <QPainter>
#include <QStringListModel>
#include <QStyledItemDelegate>

#include "antenna/antenna.h"
#include "antenna/catalogue_table.h"

namespace moonrig::app {

QColor CatalogueRowColour(const Calculator& calc, int row) {
    switch (CatalogueRowMark(calc, row)) {
    case CatalogueMark::StationA: return QColor(255, 0, 0);
    case CatalogueMark::StationB: return QColor(0, 192, 0);
    case CatalogueMark::None: break;
    }
    if (row < 0 || row >= kCatalogueRowCount) return Qt::white;
    switch (CatalogueTable[row].shade) {
    case CatalogueShade::Silver: return QColor(192, 192, 192);
    case CatalogueShade::Grey: return QColor(128, 128, 128);
    case CatalogueShade::White: break;
    }
    return Qt::white;
}

namespace {

// Draws each row itself: its background colour, then the label in black.
class CatalogueDelegate : public QStyledItemDelegate {
public:
    CatalogueDelegate(const Calculator& calc, QObject* parent) : QStyledItemDelegate(parent), calc_(calc) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        painter->save();
        painter->fillRect(option.rect, CatalogueRowColour(calc_, index.row()));
        painter->setPen(Qt::black);
        painter->setFont(option.font);
        // The labels carry their own leading blanks: they are drawn as they are.
        painter->drawText(option.rect.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        if (option.state & QStyle::State_HasFocus) {
            // Where the keyboard is, for Return.
            painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QSize s = QStyledItemDelegate::sizeHint(option, index);
        return {s.width() + 6, option.fontMetrics.height() + 2};
    }

private:
    const Calculator& calc_;
};

}  // namespace

CatalogueList::CatalogueList(const Calculator& calc, QWidget* parent) : QListView(parent) {
    setObjectName("catalogueList");
    QStringList labels;
    for (const CatalogueRow& row : CatalogueTable) labels << QString::fromUtf8(row.label);
    setModel(new QStringListModel(labels, this));
    setItemDelegate(new CatalogueDelegate(calc, this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setUniformItemSizes(true);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setToolTip("Select commercial Yagi Types from Orvex data base.");
    // A click anywhere on a row is a pick; the list closes itself through the model.
    connect(this, &QListView::clicked, this, [this](const QModelIndex& i) { emit picked(i.row()); });
    hide();
}

void CatalogueList::open(int rowInView) {
    const QModelIndex at = model()->index(std::clamp(rowInView, 0, kCatalogueRowCount - 1), 0);
    setCurrentIndex(at);
    scrollTo(at, QAbstractItemView::PositionAtCenter);
    viewport()->update();   // the marks may have moved since it was last shown
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
}

QRect CatalogueList::rowRect(int row) const { return visualRect(model()->index(row, 0)); }

void CatalogueList::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (currentIndex().isValid()) emit picked(currentIndex().row());
        break;
    case Qt::Key_Escape: emit picked(kCatalogueExitRow); break;   // as "+++ Exit  +++": closes only
    default: QListView::keyPressEvent(e); return;
    }
    e->accept();
}

}  // namespace moonrig::app
