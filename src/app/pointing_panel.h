#pragma once
// The "Pointing" tab of the Moon Windows window: points the antenna at the
// Moon, the Sun or a fixed RA/Dec through rotctld, off until the user ticks
// it. The rotator is driven on a thread of its own, so a slow or dead daemon
// never holds up the window; the window shows the target, the commanded and
// the reported position, and a lost connection with its next retry.
#include <QElapsedTimer>
#include <QWidget>

#include "link/calculator.h"
#include "moonwin/pointing_target.h"
#include "moonwin_settings.h"
#include "pointing_rotator.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QThread;
class QTimer;

namespace moonrig::app {

class RotatorWorker;

class PointingPanel : public QWidget {
    Q_OBJECT
public:
    // `values` and `settingsFile` are the Moon Windows window's; every change is kept.
    PointingPanel(Calculator& calc, MoonwinValues& values, QString settingsFile, QWidget* parent = nullptr);
    ~PointingPanel() override;

    // One round: the target now, then a command to the rotator (on its thread).
    void tick();
    void setPointing(bool on);

    QCheckBox* enableBox() const { return enable_; }
    QComboBox* targetBox() const { return target_; }
    QLineEdit* hostEdit() const { return host_; }
    QSpinBox* portSpin() const { return port_; }
    QDoubleSpinBox* raSpin() const { return ra_; }
    QDoubleSpinBox* decSpin() const { return dec_; }
    QLabel* targetLabel() const { return targetText_; }
    QLabel* commandedLabel() const { return commanded_; }
    QLabel* reportedLabel() const { return reported_; }
    QLabel* statusLabel() const { return status_; }
    QTimer* timer() const { return timer_; }

signals:
    // After each report from the rotator's thread has been shown.
    void reportShown(int outcome);

private:
    void store();
    void showReport(const pointing::PointReport& r);
    pointing::RotatorConfig config() const;

    Calculator& calc_;
    MoonwinValues& values_;
    QString settingsFile_;
    QCheckBox* enable_ = nullptr;
    QLineEdit* host_ = nullptr;
    QSpinBox* port_ = nullptr;
    QDoubleSpinBox* deadBand_ = nullptr;
    QDoubleSpinBox* interval_ = nullptr;
    QComboBox* target_ = nullptr;
    QDoubleSpinBox* ra_ = nullptr;
    QDoubleSpinBox* dec_ = nullptr;
    QLabel* targetText_ = nullptr;
    QLabel* commanded_ = nullptr;
    QLabel* reported_ = nullptr;
    QLabel* status_ = nullptr;
    QTimer* timer_ = nullptr;
    QThread* thread_ = nullptr;
    RotatorWorker* worker_ = nullptr;
    QElapsedTimer clock_;
    bool inFlight_ = false;          // a command is with the rotator's thread
    double retryAtS_ = 0;            // after a failure, the next attempt (clock_ seconds)
};

}  // namespace moonrig::app
