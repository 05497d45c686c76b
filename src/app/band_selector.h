#pragma once
// The "Operating Frequency" selector: the 15 band rows, the four click panels
// that step through a row's alternative frequencies, and the user frequency.
#include <array>

#include "model_widget.h"

class QButtonGroup;
class QRadioButton;

namespace moonrig::app {

class NumericEdit;

class BandSelector : public ModelWidget {
    Q_OBJECT
public:
    BandSelector(Calculator& calc, PanelBindings& bindings, QWidget* parent = nullptr);
    void sync() override;

    QRadioButton* row(int r) const { return rows_[r]; }
    ValuePanel* subBandPanel(int button) const { return subBand_[button]; }
    ValuePanel* userFrequencyPanel() const { return userPanel_; }
    NumericEdit* userFrequencyEdit() const { return userEdit_; }
    QWidget* userEntry() const { return entry_; }

private:
    void openUserEntry();

    std::array<QRadioButton*, 15> rows_{};
    std::array<ValuePanel*, 4> subBand_{};
    QButtonGroup* group_ = nullptr;
    ValuePanel* userPanel_ = nullptr;
    QWidget* entry_ = nullptr;
    NumericEdit* userEdit_ = nullptr;
};

}  // namespace moonrig::app
