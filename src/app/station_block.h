#pragma once
// One station's block of the main window, used twice (A "Home Station", B
// "Dx Station"): transmitter, receive chain, the dish and yagi blocks side by
// side, and the station's results.
#include "link/engine.h"
#include "model_widget.h"

class QCheckBox;
class QSlider;
class QPushButton;
class QStackedWidget;

namespace moonrig::app {

// A dish or yagi block: a click on its background, or on a panel in it that
// only shows a value, chooses that antenna.
class AntennaBlock : public QGroupBox {
    Q_OBJECT
public:
    explicit AntennaBlock(const QString& title, QWidget* parent = nullptr);
signals:
    void clickedInside();

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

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
    SpinButton* singleGainSpin() const { return singleGainSpin_; }
    SpinButton* stackCountSpin() const { return stackCountSpin_; }
    SpinButton* linEffSpin() const { return linEffSpin_; }
    QPushButton* dishArrow() const { return dishArrow_; }
    QPushButton* yagiArrow() const { return yagiArrow_; }
    QPushButton* catalogueButton() const { return catalogue_; }
    QPushButton* referenceButton() const { return reference_; }
    QPushButton* feedTypeButton() const { return feedType_; }
    QPushButton* feedDisplayButton() const { return feedDisplayButton_; }
    QCheckBox* linearPolBox() const { return linearPol_; }
    QCheckBox* circularPolBox() const { return circularPol_; }
    AntennaBlock* dishBlock() const { return dishBox_; }
    AntennaBlock* yagiBlock() const { return yagiBox_; }
    QWidget* feedDisplay() const { return feedBox_; }

signals:
    void notAvailable(const QString& what);   // a control whose part has not landed yet
    void atmospherePanelWanted();
    void welcomeResetWanted();   // a double click on the frequency-scaled flux
    void catalogueOpening(Station s);   // the list is about to open for this station
    void referenceGridWanted();   // "Select Yagi type from Quarto Data base"
    void feedTypesWanted();       // "Feed Type"

private:
    QWidget* buildTransmitter();
    QWidget* buildReceiver();
    QWidget* buildDish();
    QWidget* buildYagi();
    QWidget* buildFeedDisplay();
    QWidget* buildResults();
    SpinButton* paramSpin(Param p, const QString& hint = {});
    void showBandwidthPresets(QWidget* anchor);

    Station s_;
    std::vector<std::pair<Param, SpinButton*>> paramSpins_;
    SpinButton* tskySpin_ = nullptr;
    QSlider* groundSlider_ = nullptr;
    SpinButton* singleGainSpin_ = nullptr;
    SpinButton* stackCountSpin_ = nullptr;
    SpinButton* linEffSpin_ = nullptr;
    QPushButton* dishArrow_ = nullptr;
    QPushButton* yagiArrow_ = nullptr;
    QPushButton* catalogue_ = nullptr;
    QPushButton* reference_ = nullptr;
    QPushButton* feedType_ = nullptr;
    QPushButton* feedDisplayButton_ = nullptr;
    QCheckBox* linearPol_ = nullptr;
    QCheckBox* circularPol_ = nullptr;
    AntennaBlock* dishBox_ = nullptr;
    AntennaBlock* yagiBox_ = nullptr;
    QGroupBox* feedBox_ = nullptr;
    QStackedWidget* yagiColumn_ = nullptr;   // the yagi block, or the dish's Feed Type Display over it
};

}  // namespace moonrig::app
