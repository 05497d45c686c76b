#pragma once
// Base of the main window's parts: each gets the calculator, runs core
// operations from its handlers and says so; the main window then refreshes
// every panel from the display model.
#include <QGroupBox>
#include <QWidget>

#include "link/calculator.h"
#include "panel_bindings.h"

class QGridLayout;

namespace moonrig::app {

class ValuePanel;
class SpinButton;

class ModelWidget : public QGroupBox {
    Q_OBJECT
public:
    ModelWidget(const QString& title, Calculator& calc, PanelBindings& bindings, QWidget* parent);
    // Brings what the display model does not carry (selector positions, check
    // marks) in line with the records. Called after every refresh.
    virtual void sync() {}
signals:
    void changed();   // the records changed: refresh every panel

protected:
    // Runs a core operation, then asks for the refresh.
    template <class Op>
    void act(Op op) {
        op(calc_);
        emit changed();
    }
    Calculator& calc_;
    PanelBindings& bind_;
};

// Builds rows of caption / value panel / spin button into a grid.
class RowGrid {
public:
    explicit RowGrid(QGridLayout* grid) : grid_(grid) {}
    // A caption and a value panel at (row, column pair); returns the panel.
    ValuePanel* value(int row, int col, const QString& caption, int minWidth = 0, int span = 1);
    // A caption, a value panel and a spin button.
    ValuePanel* spinValue(int row, int col, const QString& caption, SpinButton* spin, int minWidth = 0);
    QGridLayout* grid() const { return grid_; }
    // The caption and the value's cell (value and spin) of the last row made,
    // for a value whose whole row comes and goes with it.
    QWidget* lastCaption() const { return caption_; }
    QWidget* lastCell() const { return cell_; }

private:
    QGridLayout* grid_;
    QWidget* caption_ = nullptr;
    QWidget* cell_ = nullptr;
};

// A tight grid for rows of panels.
QGridLayout* TightGrid(QWidget* owner);

}  // namespace moonrig::app
