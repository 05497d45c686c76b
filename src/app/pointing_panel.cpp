#include "pointing_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace moonrig::app {

using pointing::PointOutcome;
using pointing::PointReport;

namespace {
constexpr int kTickMs = 1000;      // how often the target is worked out and offered to the rotator
constexpr double kRetryS = 5.0;    // after a lost connection, the wait before the next attempt

QString AzElText(double azDeg, double elDeg) {
    return QString("Az %1\u00B0  El %2\u00B0").arg(azDeg, 0, 'f', 1).arg(elDeg, 0, 'f', 1);
}
}  // namespace

// Owns the rotator; lives on the pointing thread, so every exchange with
// rotctld (time-outs included) happens away from the window.
class RotatorWorker : public QObject {
public:
    void point(const pointing::RotatorConfig& cfg, double azDeg, double elDeg, double nowS, QObject* replyTo,
               std::function<void(const PointReport&)> reply) {
        if (!rotator_ || !SameConnection(rotator_->config(), cfg)) rotator_ = std::make_unique<pointing::Rotator>(cfg);
        PointReport r = rotator_->Point(azDeg, elDeg, nowS);
        // Between commands the rotator's own position is still worth showing.
        if (r.outcome != PointOutcome::Failed && !r.haveReported && rotator_->Connected()) {
            std::string error;
            double az = 0, el = 0;
            if (rotator_->Position(az, el, error)) {
                r.haveReported = true;
                r.reportedAzDeg = az;
                r.reportedElDeg = el;
            } else {
                r.outcome = PointOutcome::Failed;
                r.message = error + " (connection closed; the next command reconnects)";
            }
        }
        QMetaObject::invokeMethod(replyTo, [reply = std::move(reply), r] { reply(r); }, Qt::QueuedConnection);
    }
    void stop() { rotator_.reset(); }

private:
    static bool SameConnection(const pointing::RotatorConfig& a, const pointing::RotatorConfig& b) {
        return a.host == b.host && a.port == b.port && a.deadBandDeg == b.deadBandDeg &&
               a.minIntervalS == b.minIntervalS;
    }
    std::unique_ptr<pointing::Rotator> rotator_;
};

PointingPanel::PointingPanel(Calculator& calc, MoonwinValues& values, QString settingsFile, QWidget* parent)
    : QWidget(parent), calc_(calc), values_(values), settingsFile_(std::move(settingsFile)) {
    setObjectName("pointingPanel");
    enable_ = new QCheckBox("Point the antenna through rotctld");
    enable_->setObjectName("pointingEnabled");
    host_ = new QLineEdit(values_.rotatorHost);
    port_ = new QSpinBox;
    port_->setRange(1, 65535);
    port_->setValue(values_.rotatorPort);
    deadBand_ = new QDoubleSpinBox;
    deadBand_->setRange(0, 30);
    deadBand_->setDecimals(1);
    deadBand_->setSuffix("\u00B0");
    deadBand_->setValue(values_.deadBandDeg);
    interval_ = new QDoubleSpinBox;
    interval_->setRange(0, 3600);
    interval_->setDecimals(1);
    interval_->setSuffix(" s");
    interval_->setValue(values_.minIntervalS);
    target_ = new QComboBox;
    // The sky map's source joins this list when the sky map can hand one over.
    target_->addItems({"Moon", "Sun", "Fixed RA/Dec"});
    ra_ = new QDoubleSpinBox;
    ra_->setRange(0, 24);
    ra_->setDecimals(4);
    ra_->setSuffix(" h");
    ra_->setValue(19.9912);   // Cygnus A, J2000
    dec_ = new QDoubleSpinBox;
    dec_->setRange(-90, 90);
    dec_->setDecimals(3);
    dec_->setSuffix("\u00B0");
    dec_->setValue(40.734);
    targetText_ = new QLabel("-");
    commanded_ = new QLabel("-");
    reported_ = new QLabel("-");
    status_ = new QLabel("Pointing is off.");
    status_->setObjectName("pointingStatus");
    status_->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(enable_);
    auto* daemon = new QHBoxLayout;
    daemon->addWidget(host_, 1);
    daemon->addWidget(port_);
    form->addRow("rotctld host / port", daemon);
    auto* limits = new QHBoxLayout;
    limits->addWidget(deadBand_);
    limits->addWidget(interval_);
    limits->addStretch(1);
    form->addRow("Dead band / min. interval", limits);
    auto* where = new QHBoxLayout;
    where->addWidget(target_);
    where->addWidget(ra_);
    where->addWidget(dec_);
    where->addStretch(1);
    form->addRow("Point at (RA/Dec J2000)", where);
    form->addRow("Target now", targetText_);
    form->addRow("Commanded", commanded_);
    form->addRow("Reported", reported_);
    form->addRow("Status", status_);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addStretch(1);

    auto fixedShown = [this] {
        const bool fixed = target_->currentIndex() == static_cast<int>(moonwin::PointingTarget::FixedRaDec);
        ra_->setEnabled(fixed);
        dec_->setEnabled(fixed);
    };
    fixedShown();
    connect(target_, &QComboBox::currentIndexChanged, this, fixedShown);
    connect(host_, &QLineEdit::editingFinished, this, &PointingPanel::store);
    connect(port_, &QSpinBox::editingFinished, this, &PointingPanel::store);
    connect(deadBand_, &QDoubleSpinBox::editingFinished, this, &PointingPanel::store);
    connect(interval_, &QDoubleSpinBox::editingFinished, this, &PointingPanel::store);
    connect(enable_, &QCheckBox::toggled, this, [this](bool on) {
        values_.rotatorEnabled = on;
        store();
        setPointing(on);
    });

    thread_ = new QThread(this);
    thread_->setObjectName("rotator");
    worker_ = new RotatorWorker;
    worker_->moveToThread(thread_);
    connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_->start();
    clock_.start();
    timer_ = new QTimer(this);
    timer_->setInterval(kTickMs);
    connect(timer_, &QTimer::timeout, this, &PointingPanel::tick);

    enable_->setChecked(values_.rotatorEnabled);   // off unless the settings file says on
    if (!values_.rotatorEnabled) tick();           // the target is shown even while pointing is off
}

PointingPanel::~PointingPanel() {
    timer_->stop();
    thread_->quit();
    thread_->wait();   // the worker ends its exchange (bounded by the daemon time-out) and goes
}

pointing::RotatorConfig PointingPanel::config() const {
    pointing::RotatorConfig c;
    c.host = values_.rotatorHost.toStdString();
    c.port = values_.rotatorPort;
    c.deadBandDeg = values_.deadBandDeg;
    c.minIntervalS = values_.minIntervalS;
    return c;
}

void PointingPanel::store() {
    const QString host = host_->text().trimmed();
    if (!host.isEmpty()) values_.rotatorHost = host;
    host_->setText(values_.rotatorHost);
    values_.rotatorPort = port_->value();
    values_.deadBandDeg = deadBand_->value();
    values_.minIntervalS = interval_->value();
    SaveMoonwin(settingsFile_, values_);
}

void PointingPanel::setPointing(bool on) {
    if (enable_->isChecked() != on) {
        enable_->setChecked(on);   // comes back here through toggled
        return;
    }
    if (on) {
        retryAtS_ = 0;
        status_->setText("Connecting to rotctld ...");
        timer_->start();
        tick();
    } else {
        timer_->stop();
        QMetaObject::invokeMethod(worker_, [w = worker_] { w->stop(); }, Qt::QueuedConnection);
        status_->setText("Pointing is off.");
    }
}

void PointingPanel::tick() {
    const astro::Observer home{static_cast<double>(calc_.home.HomeLat), static_cast<double>(calc_.home.HomeLon),
                               static_cast<double>(calc_.home.HomeHeight)};
    const auto target = static_cast<moonwin::PointingTarget>(target_->currentIndex());
    const moonwin::AzEl where = moonwin::TargetAzEl(target, home, calc_.nowUtc(), ra_->value(), dec_->value());
    targetText_->setText(AzElText(where.azimuthDeg, where.elevationDeg));
    const double nowS = static_cast<double>(clock_.elapsed()) / 1000.0;
    if (!enable_->isChecked() || inFlight_ || nowS < retryAtS_) return;
    inFlight_ = true;
    const pointing::RotatorConfig cfg = config();
    QMetaObject::invokeMethod(
        worker_,
        [w = worker_, cfg, where, nowS, self = this] {
            w->point(cfg, where.azimuthDeg, where.elevationDeg, nowS, self,
                     [self](const PointReport& r) { self->showReport(r); });
        },
        Qt::QueuedConnection);
}

void PointingPanel::showReport(const PointReport& r) {
    inFlight_ = false;
    if (!enable_->isChecked()) return;   // turned off while the command was out
    if (r.outcome == PointOutcome::Failed) {
        retryAtS_ = static_cast<double>(clock_.elapsed()) / 1000.0 + kRetryS;
        status_->setText(QString("Connection lost: %1. Retrying every %2 s.")
                             .arg(QString::fromStdString(r.message))
                             .arg(kRetryS, 0, 'f', 0));
        reported_->setText("-");
    } else {
        if (r.outcome == PointOutcome::Sent || commanded_->text() != "-")
            commanded_->setText(AzElText(r.commandedAzDeg, r.commandedElDeg));
        if (r.haveReported) reported_->setText(AzElText(r.reportedAzDeg, r.reportedElDeg));
        const QString outcome = QString::fromUtf8(pointing::OutcomeText(r.outcome));
        status_->setText(r.haveReported ? QString("Connected to %1:%2, %3.")
                                              .arg(values_.rotatorHost)
                                              .arg(values_.rotatorPort)
                                              .arg(outcome)
                                        : "Target " + outcome + ".");
    }
    emit reportShown(static_cast<int>(r.outcome));
}

}  // namespace moonrig::app
