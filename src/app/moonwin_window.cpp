#include "moonwin_window.h"

#include <QDir>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDateTimeAxis>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLegendMarker>
#include <QLineSeries>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTimeZone>
#include <QValueAxis>
#include <QVBoxLayout>

#include <cmath>

#include "astro/clock.h"
#include "home/locator.h"
#include "link/engine.h"
#include "moonwin/dx_now.h"
#include "moonwin/link_figures.h"
#include "moonwin/windows_table.h"
#include "pointing_panel.h"

namespace moonrig::app {

using namespace moonrig::moonwin;

namespace {

QDoubleSpinBox* Spin(double lo, double hi, int decimals, double value, const QString& suffix = {}) {
    auto* s = new QDoubleSpinBox;
    s->setRange(lo, hi);
    s->setDecimals(decimals);
    s->setValue(value);
    s->setSuffix(suffix);
    return s;
}

qint64 Ms(double unixS) { return static_cast<qint64>(std::llround(unixS * 1000.0)); }

}  // namespace

MoonWindowsWindow::MoonWindowsWindow(Calculator& calc, QString settingsFile, const QString& dataDir, QWidget* parent)
    : QWidget(parent, Qt::Window), calc_(calc), settingsFile_(std::move(settingsFile)) {
    setWindowTitle("Moon Windows");
    setObjectName("moonWindows");
    values_ = LoadMoonwin(settingsFile_);
    std::string error;
    const auto surveyFile = dataDir.isEmpty() ? FindSurveyFile() : FindSurveyFile(QDir(dataDir).filesystemAbsolutePath());
    if (!sky_.Load(surveyFile, error)) skyError_ = QString::fromStdString(error);

    // The Dx station and the limits.
    locator_ = new QLineEdit(QString::fromStdString(PositionToLocator(values_.dxLatDeg, values_.dxLonDeg)));
    locator_->setMaxLength(6);
    locator_->setObjectName("dxLocator");
    dxLat_ = Spin(-90, 90, 4, values_.dxLatDeg, "\u00B0");
    dxLon_ = Spin(-180, 180, 4, values_.dxLonDeg, "\u00B0");
    dxHeight_ = Spin(-500, 100000, 0, values_.dxHeightM, " m");
    homeMin_ = Spin(0, 90, 1, values_.homeMinElDeg, "\u00B0");
    dxMin_ = Spin(0, 90, 1, values_.dxMinElDeg, "\u00B0");
    from_ = new QDateTimeEdit(QDateTime::currentDateTimeUtc());
    from_->setTimeSpec(Qt::UTC);
    from_->setDisplayFormat("yyyy-MM-dd HH:mm 'UTC'");
    days_ = new QSpinBox;
    days_->setRange(1, kMaxDays);
    days_->setValue(7);
    connect(locator_, &QLineEdit::textEdited, this, &MoonWindowsWindow::dxFromLocator);
    for (QDoubleSpinBox* s : {dxLat_, dxLon_, dxHeight_, homeMin_, dxMin_})
        connect(s, &QDoubleSpinBox::editingFinished, this, &MoonWindowsWindow::storeValues);

    auto* entry = new QFormLayout;
    entry->addRow("Dx locator", locator_);
    auto* pos = new QHBoxLayout;
    pos->addWidget(dxLat_);
    pos->addWidget(dxLon_);
    pos->addWidget(dxHeight_);
    entry->addRow("Dx lat / lon / height", pos);
    auto* lim = new QHBoxLayout;
    lim->addWidget(homeMin_);
    lim->addWidget(dxMin_);
    entry->addRow("Min. elevation home / Dx", lim);
    auto* period = new QHBoxLayout;
    period->addWidget(from_);
    period->addWidget(days_);
    entry->addRow("From / days", period);

    find_ = new QPushButton("Find Windows");
    cancel_ = new QPushButton("Cancel");
    cancel_->setEnabled(false);
    auto* plan = new QPushButton("Plan the Year");
    auto* exportButton = new QPushButton("Export CSV");
    progress_ = new QProgressBar;
    progress_->setRange(0, 1000);
    connect(find_, &QPushButton::clicked, this, [this] { startSearch(days_->value()); });
    connect(plan, &QPushButton::clicked, this, [this] { startSearch(kMaxDays); });
    connect(cancel_, &QPushButton::clicked, this, &MoonWindowsWindow::cancelSearch);
    connect(exportButton, &QPushButton::clicked, this, [this] {
        const bool planner = tabs_->currentIndex() == 1;
        const QString path = QFileDialog::getSaveFileName(this, "Export CSV", planner ? "planner.csv" : "windows.csv",
                                                          "CSV (*.csv)");
        if (!path.isEmpty()) note_->setText(exportCsv(path, planner));
    });
    auto* buttons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{find_, plan, cancel_, exportButton}) buttons->addWidget(w);
    buttons->addWidget(progress_, 1);

    note_ = new QLabel(skyError_);
    note_->setObjectName("moonWindowsNote");
    note_->setWordWrap(true);

    // Tab 1: the windows and their chart.
    table_ = new QTableWidget;
    table_->setObjectName("windowsTable");
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    chart_ = new QChartView;
    chart_->setRenderHint(QPainter::Antialiasing);
    chart_->setMinimumHeight(260);
    auto* windowsPage = new QWidget;
    auto* wl = new QVBoxLayout(windowsPage);
    wl->addWidget(table_, 1);
    wl->addWidget(chart_, 1);

    // Tab 2: the year planner.
    planner_ = new QTableWidget;
    planner_->setObjectName("plannerTable");
    planner_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    yearChart_ = new QChartView;
    yearChart_->setRenderHint(QPainter::Antialiasing);
    yearChart_->setMinimumHeight(220);
    auto* plannerPage = new QWidget;
    auto* pl = new QVBoxLayout(plannerPage);
    pl->addWidget(planner_, 1);
    pl->addWidget(yearChart_, 1);

    // Tab 3: Doppler and spatial polarisation now.
    doppler_ = new QLabel;
    doppler_->setObjectName("dopplerText");
    doppler_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    doppler_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    QFont mono("DejaVu Sans Mono");
    mono.setStyleHint(QFont::Monospace);
    doppler_->setFont(mono);
    spatial_ = new QCheckBox("include spatial polarisation");
    spatial_->setObjectName("spatialPolBox");
    spatial_->setChecked(values_.includeSpatialPol);
    connect(spatial_, &QCheckBox::toggled, this, [this](bool on) {
        SetSpatialPolIncluded(calc_, on);
        storeValues();
        refreshDoppler();
        emit spatialPolChanged();
    });
    auto* dopplerPage = new QWidget;
    auto* dl = new QVBoxLayout(dopplerPage);
    dl->addWidget(doppler_, 1);
    dl->addWidget(spatial_);

    tabs_ = new QTabWidget;
    tabs_->addTab(windowsPage, "Windows");
    tabs_->addTab(plannerPage, "Year Planner");
    tabs_->addTab(dopplerPage, "Doppler");
    pointing_ = new PointingPanel(calc_, values_, settingsFile_);
    tabs_->addTab(pointing_, "Pointing");
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 2) refreshDoppler();
    });
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] {
        if (isVisible() && tabs_->currentIndex() == 2) refreshDoppler();
    });
    timer->start(2000);

    auto* top = new QVBoxLayout(this);
    top->addLayout(entry);
    top->addLayout(buttons);
    top->addWidget(note_);
    top->addWidget(tabs_, 1);
    resize(1100, 760);
    if (!calc_.moon.DxPlaceKnown) SetDxPlace(calc_, values_.dxLatDeg, values_.dxLonDeg, values_.dxHeightM);
    refreshDoppler();
}

MoonWindowsWindow::~MoonWindowsWindow() {
    if (cancel_flag_) *cancel_flag_ = true;
    if (worker_ && worker_->joinable()) worker_->join();
}

void MoonWindowsWindow::dxFromLocator() {
    const auto p = locator_->text().size() == 6 ? LocatorToPosition(locator_->text().toStdString()) : std::nullopt;
    if (!p) return;   // an incomplete or wrong locator leaves the position as it was
    dxLat_->setValue(static_cast<double>(p->Lat));
    dxLon_->setValue(static_cast<double>(p->Lon));
    storeValues();
}

void MoonWindowsWindow::storeValues() {
    values_.dxLatDeg = dxLat_->value();
    values_.dxLonDeg = dxLon_->value();
    values_.dxHeightM = dxHeight_->value();
    values_.homeMinElDeg = homeMin_->value();
    values_.dxMinElDeg = dxMin_->value();
    values_.includeSpatialPol = calc_.link.SpatialPolIncluded;   // the main window's box may have changed it
    if (!locator_->hasFocus())
        locator_->setText(QString::fromStdString(PositionToLocator(values_.dxLatDeg, values_.dxLonDeg)));
    SaveMoonwin(settingsFile_, values_);
    const MoonState& m = calc_.moon;
    if (!m.DxPlaceKnown || m.DxLatDeg != values_.dxLatDeg || m.DxLonDeg != values_.dxLonDeg ||
        m.DxHeightM != values_.dxHeightM) {
        SetDxPlace(calc_, values_.dxLatDeg, values_.dxLonDeg, values_.dxHeightM);
        emit spatialPolChanged();
    }
}

WindowRequest MoonWindowsWindow::request(int days) const {
    WindowRequest r;
    r.fromUnixS = static_cast<double>(from_->dateTime().toSecsSinceEpoch());
    r.days = days;
    r.home = {{static_cast<double>(calc_.home.HomeLat), static_cast<double>(calc_.home.HomeLon),
               static_cast<double>(calc_.home.HomeHeight)},
              homeMin_->value()};
    r.dx = {{dxLat_->value(), dxLon_->value(), dxHeight_->value()}, dxMin_->value()};
    r.frequencyMHz = static_cast<double>(calc_.link.Frequency);
    r.systemTempExSkyK = SystemTempExSkyK(calc_);
    return r;
}

void MoonWindowsWindow::startSearch(int days) {
    if (worker_) return;
    storeValues();
    const WindowRequest req = request(days);
    const LinkEvaluator link = MakeLinkEvaluator(calc_);   // a copy, taken here on the screen's thread
    cancel_flag_ = std::make_shared<std::atomic<bool>>(false);
    auto flag = cancel_flag_;
    find_->setEnabled(false);
    cancel_->setEnabled(true);
    progress_->setValue(0);
    note_->setText(days > 31 ? "Planning the year ..." : "Searching ...");
    const SurveySky* sky = &sky_;
    worker_ = std::make_unique<std::thread>([this, req, link, flag, sky] {
        WindowSearch found = FindWindows(req, *sky, link, [this, flag](double fraction) {
            QMetaObject::invokeMethod(this, [this, fraction] { progress_->setValue(static_cast<int>(fraction * 1000)); },
                                      Qt::QueuedConnection);
            return !*flag;
        });
        QMetaObject::invokeMethod(this, [this, found = std::move(found), req] {
            if (worker_ && worker_->joinable()) worker_->join();
            worker_.reset();
            find_->setEnabled(true);
            cancel_->setEnabled(false);
            showResult(found, req);
            emit searchFinished();
        }, Qt::QueuedConnection);
    });
}

void MoonWindowsWindow::cancelSearch() {
    if (cancel_flag_) *cancel_flag_ = true;
}

void MoonWindowsWindow::showResult(const WindowSearch& found, const WindowRequest& req) {
    if (found.cancelled) {
        note_->setText("Cancelled.");
        progress_->setValue(0);
        return;
    }
    last_ = found;
    lastRequest_ = req;
    progress_->setValue(1000);
    QString text = found.note.empty() ? QString("%1 windows from %2 for %3 days at %4 MHz; coldest Moon sky %5 K")
                                            .arg(found.windows.size())
                                            .arg(QString::fromStdString(IsoUtc(req.fromUnixS)))
                                            .arg(req.days)
                                            .arg(req.frequencyMHz)
                                            .arg(found.coldSkyK, 0, 'f', 1)
                                      : QString::fromStdString(found.note);
    note_->setText(text);

    const auto& cols = WindowColumns();
    table_->clear();
    table_->setColumnCount(static_cast<int>(cols.size()));
    table_->setRowCount(static_cast<int>(found.windows.size()));
    QStringList heads;
    for (const auto& c : cols) heads << QString::fromUtf8(c.caption);
    table_->setHorizontalHeaderLabels(heads);
    for (int r = 0; r < table_->rowCount(); ++r)
        for (int c = 0; c < table_->columnCount(); ++c)
            table_->setItem(r, c, new QTableWidgetItem(QString::fromStdString(cols[static_cast<size_t>(c)].text(found.windows[static_cast<size_t>(r)]))));
    table_->resizeColumnsToContents();
    fillChart(found, req);
    fillPlanner(found, req);
    if (req.days > 31) tabs_->setCurrentIndex(1);
    else if (tabs_->currentIndex() == 1) tabs_->setCurrentIndex(0);
}

void MoonWindowsWindow::fillChart(const WindowSearch& found, const WindowRequest& req) {
    auto* chart = new QChart;
    chart->setTitle("Moon elevation at both stations, mutual windows shaded (UTC)");
    const double from = req.fromUnixS, to = from + std::min(req.days, 14) * 86400.0;
    auto* home = new QLineSeries;
    home->setName("Home");
    auto* dx = new QLineSeries;
    dx->setName("Dx");
    MoonSampler sampler;
    const StationGeo h = MakeStation(req.home.place), d = MakeStation(req.dx.place);
    for (double t = from; t <= to; t += 600) {
        const MoonInstant m = sampler.At(t);
        home->append(static_cast<double>(Ms(t)), ElevationDeg(sampler.Station(h, m), m));
        dx->append(static_cast<double>(Ms(t)), ElevationDeg(sampler.Station(d, m), m));
    }
    auto* axisX = new QDateTimeAxis;
    axisX->setFormat("MMM dd hh:mm");
    axisX->setRange(QDateTime::fromMSecsSinceEpoch(Ms(from), Qt::UTC),
                    QDateTime::fromMSecsSinceEpoch(Ms(to), Qt::UTC));
    auto* axisY = new QValueAxis;
    axisY->setRange(-90, 90);
    axisY->setTitleText("Elevation (\u00B0)");
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    for (const auto& w : found.windows) {
        if (w.start > to) break;
        auto* upper = new QLineSeries;
        auto* lower = new QLineSeries;
        upper->append(static_cast<double>(Ms(w.start)), 90);
        upper->append(static_cast<double>(Ms(std::min(w.end, to))), 90);
        lower->append(static_cast<double>(Ms(w.start)), -90);
        lower->append(static_cast<double>(Ms(std::min(w.end, to))), -90);
        auto* area = new QAreaSeries(upper, lower);
        // The area series does not take its two edges; they go with it.
        upper->setParent(area);
        lower->setParent(area);
        area->setColor(QColor(120, 200, 120, 90));
        area->setBorderColor(Qt::transparent);
        chart->addSeries(area);
        area->attachAxis(axisX);
        area->attachAxis(axisY);
    }
    for (QLineSeries* s : {home, dx}) {
        chart->addSeries(s);
        s->attachAxis(axisX);
        s->attachAxis(axisY);
    }
    chart->legend()->setAlignment(Qt::AlignBottom);
    // Only the two elevation curves belong in the legend.
    const auto markers = chart->legend()->markers();
    for (auto* m : markers)
        if (m->series() != home && m->series() != dx) m->setVisible(false);
    QChart* old = chart_->chart();
    chart_->setChart(chart);
    delete old;
}

void MoonWindowsWindow::fillPlanner(const WindowSearch& found, const WindowRequest& req) {
    const auto plan = BestByDay(req, found.windows);
    const auto& cols = DayColumns();
    planner_->clear();
    planner_->setColumnCount(static_cast<int>(cols.size()));
    planner_->setRowCount(static_cast<int>(plan.size()));
    QStringList heads;
    for (const auto& c : cols) heads << QString::fromUtf8(c.caption);
    planner_->setHorizontalHeaderLabels(heads);
    for (int r = 0; r < planner_->rowCount(); ++r)
        for (int c = 0; c < planner_->columnCount(); ++c) {
            const auto& d = plan[static_cast<size_t>(r)];
            const std::string text = c > 1 && !d.hasWindow() ? "-" : cols[static_cast<size_t>(c)].text(d);
            planner_->setItem(r, c, new QTableWidgetItem(QString::fromStdString(text)));
        }
    planner_->resizeColumnsToContents();

    auto* chart = new QChart;
    chart->setTitle("Degradation of each day's best window (dB, 0 = perigee in front of the coldest sky)");
    auto* series = new QLineSeries;
    series->setName("Degradation");
    for (const auto& d : plan)
        if (d.hasWindow()) series->append(static_cast<double>(Ms(d.best.midS())), d.best.degradationDb);
    chart->addSeries(series);
    auto* axisX = new QDateTimeAxis;
    axisX->setFormat(req.days > 31 ? "MMM yyyy" : "MMM dd");
    axisX->setRange(QDateTime::fromMSecsSinceEpoch(Ms(req.fromUnixS), Qt::UTC),
                    QDateTime::fromMSecsSinceEpoch(Ms(req.fromUnixS + req.days * 86400.0), Qt::UTC));
    auto* axisY = new QValueAxis;
    axisY->setTitleText("dB");
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisX);
    series->attachAxis(axisY);
    chart->legend()->hide();
    QChart* old = yearChart_->chart();
    yearChart_->setChart(chart);
    delete old;
}

QString MoonWindowsWindow::exportCsv(const QString& path, bool planner) const {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return "Cannot write " + path;
    const std::string csv = planner ? DayPlanCsv(BestByDay(lastRequest_, last_.windows)) : WindowsCsv(last_.windows);
    if (f.write(csv.data(), static_cast<qint64>(csv.size())) != static_cast<qint64>(csv.size()))
        return "Cannot write " + path;
    return "Written to " + path;
}

void MoonWindowsWindow::refreshDoppler() {
    const double now = UnixSeconds(calc_.nowUtc());
    const StationGeo home = MakeStation({static_cast<double>(calc_.home.HomeLat), static_cast<double>(calc_.home.HomeLon),
                                         static_cast<double>(calc_.home.HomeHeight)});
    const StationGeo dx = MakeStation({dxLat_->value(), dxLon_->value(), dxHeight_->value()});
    const double f = static_cast<double>(calc_.link.Frequency);
    MoonSampler sampler;
    const DopplerFigures d = Doppler(sampler, home, dx, now, f);
    const SpatialPolarisation sp = SpatialPol(sampler, home, dx, now);
    doppler_->setText(QString::fromStdString(DopplerReportText(d, sp, now, f)));
    {
        const QSignalBlocker quiet(spatial_);
        spatial_->setChecked(calc_.link.SpatialPolIncluded);
    }
    // The main window's figures (the spatial loss in its cross paths) follow the same instant.
    const bool included = calc_.link.SpatialPolIncluded;
    const double shownLoss = static_cast<double>(calc_.link.SpatialPolLossDb);
    if (calc_.moon.DxPlaceKnown) {
        RefreshDxFigures(calc_);
        if (included && std::fabs(static_cast<double>(calc_.link.SpatialPolLossDb) - shownLoss) > 0.005)
            emit spatialPolChanged();
    }
}

}  // namespace moonrig::app
