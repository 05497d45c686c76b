#pragma once
// "Home Station ... Y Factor Calc": the quiet (cold) and hot noise sources and
// the Y factors station A would measure on them.
#include <array>

#include "model_widget.h"

class QButtonGroup;
class QRadioButton;

namespace moonrig::app {

class YFactorPanel : public ModelWidget {
    Q_OBJECT
public:
    YFactorPanel(Calculator& calc, PanelBindings& bindings, QWidget* parent = nullptr);
    void sync() override;

    QRadioButton* quietItem(int i) const { return quiet_[i]; }
    QRadioButton* hotItem(int i) const { return hot_[i]; }

private:
    std::array<QRadioButton*, 2> quiet_{};
    std::array<QRadioButton*, 7> hot_{};
    QButtonGroup* quietGroup_ = nullptr;
    QButtonGroup* hotGroup_ = nullptr;
};

}  // namespace moonrig::app
