#include "model_widget.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "widgets.h"

namespace moonrig::app {

ModelWidget::ModelWidget(const QString& title, Calculator& calc, PanelBindings& bindings, QWidget* parent)
    : QGroupBox(title, parent), calc_(calc), bind_(bindings) {}

QGridLayout* TightGrid(QWidget* owner) {
    auto* g = new QGridLayout(owner);
    g->setContentsMargins(2, 1, 2, 2);
    g->setHorizontalSpacing(2);
    g->setVerticalSpacing(1);
    return g;
}

// Each column pair is (caption, value-with-spin); a value and its spin share one cell.
ValuePanel* RowGrid::value(int row, int col, const QString& caption, int minWidth, int span) {
    auto* v = new ValuePanel(nullptr, minWidth);
    caption_ = caption.isEmpty() ? nullptr : Caption(caption);
    if (caption_) grid_->addWidget(caption_, row, col * 2);
    grid_->addWidget(v, row, col * 2 + 1, 1, span * 2 - 1);
    grid_->setColumnStretch(col * 2 + 1, 1);   // values share the width; captions keep theirs
    cell_ = v;
    return v;
}

ValuePanel* RowGrid::spinValue(int row, int col, const QString& caption, SpinButton* spin, int minWidth) {
    auto* cell = new QWidget;
    auto* h = new QHBoxLayout(cell);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(1);
    auto* v = new ValuePanel(cell, minWidth);
    h->addWidget(v, 1);
    h->addWidget(spin);
    caption_ = caption.isEmpty() ? nullptr : Caption(caption);
    if (caption_) grid_->addWidget(caption_, row, col * 2);
    grid_->addWidget(cell, row, col * 2 + 1);
    grid_->setColumnStretch(col * 2 + 1, 1);
    cell_ = cell;
    return v;
}

}  // namespace moonrig::app
