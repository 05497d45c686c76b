#pragma once
// One station's block of the main window, used twice (A "Home Station", B
// "Dx Station"): transmitter, receive chain, the dish and yagi blocks side by
// side, and the station's results.
#include "link/engine.h"
#include "model_widget.h"

class QSlider;
class QPushButton;

namespace moonrig::app {

class StationBlock : public ModelWidget {
    Q_OBJECT
public:
    StationBlock(Station s, Calculator& calc, PanelBindings& bindings, QWidget* parent = nullptr);
    void sync() override;
    // The station file the block's values came from, shown in its title.
    void setFileLabel(const QString& label);

    // The controls tests drive, by the core operation they stand for.
    SpinButton* spin(Param p) const;
    SpinButton* tskySpin() const { return tskySpin_; }
    QSlider* groundSlider() const { return groundSlider_; }

signals:
    void notAvailable(const QString& what);   // a control whose part has not landed yet
    void atmospherePanelWanted();
    void welcomeResetWanted();   // a double click on the frequency-scaled flux

private:
    QWidget* buildTransmitter();
    QWidget* buildReceiver();
    QWidget* buildDish();
    QWidget* buildYagi();
    QWidget* buildResults();
    SpinButton* paramSpin(Param p, const QString& hint = {});
    void showBandwidthPresets(QWidget* anchor);

    Station s_;
    std::vector<std::pair<Param, SpinButton*>> paramSpins_;
    SpinButton* tskySpin_ = nullptr;
    QSlider* groundSlider_ = nullptr;
    QGroupBox* dishBox_ = nullptr;
    QGroupBox* yagiBox_ = nullptr;
};

}  // namespace moonrig::app
