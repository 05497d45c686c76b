#pragma once
// The two-station paths: "Tx B at Rx A" and "Tx A at Rx B", the atmosphere
// question and panel, the narrow-beam correction boxes, the Moon-noise switch
// the "  x 10 Multiplier", and the spatial polarisation of two linear stations
// with its "include spatial polarisation" box, in the question's place.
#include <array>

#include "link/engine.h"
#include "model_widget.h"

class QCheckBox;
class QPushButton;

namespace moonrig::app {

class PathPanel : public ModelWidget {
    Q_OBJECT
public:
    PathPanel(Calculator& calc, PanelBindings& bindings, QWidget* parent = nullptr);
    void sync() override;

    QPushButton* multiplierButton() const { return multiplier_; }
    ValuePanel* moonNoiseIndicator() const { return moonNoise_; }
    QPushButton* atmosphereYes() const { return yes_; }
    QPushButton* atmosphereNo() const { return no_; }
    QPushButton* atmosphereClose() const { return atmClose_; }
    QPushButton* narrowBeamButton() const { return narrowButton_; }
    QPushButton* narrowBeamClose() const { return narrowClose_; }
    QWidget* narrowBeamPanel() const { return narrowBeam_; }
    QCheckBox* narrowBeamBox(int i) const { return narrowBoxes_[i]; }
    ValuePanel* spatialPolPanel() const { return spatialPol_; }
    QCheckBox* spatialPolBox() const { return spatialBox_; }

    // A click on a transmission panel or an atmosphere summary: the atmosphere panel.
    void openAtmospherePanel();

signals:
    // The user ticked or cleared "include spatial polarisation" (the budget has followed).
    void spatialPolToggled(bool included);

private:
    QWidget* buildAtmospherePanel();
    QWidget* buildNarrowBeamPanel();

    QPushButton* multiplier_ = nullptr;
    ValuePanel* moonNoise_ = nullptr;
    QPushButton* yes_ = nullptr;
    QPushButton* no_ = nullptr;
    QPushButton* atmClose_ = nullptr;
    QPushButton* narrowButton_ = nullptr;
    QPushButton* narrowClose_ = nullptr;
    QWidget* narrowBeam_ = nullptr;
    std::array<QCheckBox*, 3> narrowBoxes_{};
    ValuePanel* spatialPol_ = nullptr;
    QCheckBox* spatialBox_ = nullptr;
};

}  // namespace moonrig::app
