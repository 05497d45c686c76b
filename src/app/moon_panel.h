#pragma once
// The "Moon Data" panel: phase, illumination, declination, size, flux and
// temperature of the Moon, the path-loss terms, the distance in use against
// the current one, the distance slider and the phase-angle override.
#include "model_widget.h"

class QSlider;
class QPushButton;

namespace moonrig::app {

class MoonPanel : public ModelWidget {
    Q_OBJECT
public:
    MoonPanel(Calculator& calc, PanelBindings& bindings, QWidget* parent = nullptr);

    QSlider* slider() const { return slider_; }
    ValuePanel* phaseAnglePanel() const { return phaseAngle_; }
    SpinButton* phaseSpin() const { return phaseSpin_; }
    QWidget* overridePanel() const { return override_; }
    QPushButton* updateButton() const { return update_; }
    // The title names a planet echo target in red ("Jupiter return Loss").
    void sync() override;

private:
    QSlider* slider_ = nullptr;
    ValuePanel* phaseAngle_ = nullptr;
    SpinButton* phaseSpin_ = nullptr;
    QWidget* override_ = nullptr;
    QPushButton* update_ = nullptr;
};

}  // namespace moonrig::app
