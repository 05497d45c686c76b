#pragma once
// "Moon Windows": the Dx station's position, the mutual Moon windows of the
// coming days with a chart of both elevations, the year planner, and the
// Doppler and spatial polarisation of the two stations now, and antenna
// pointing (pointing_panel.h). Long searches run
// on a worker thread with a progress bar and Cancel.
#include <QWidget>

#include <atomic>
#include <memory>
#include <thread>

#include "link/calculator.h"
#include "moonwin/moon_windows.h"
#include "moonwin_settings.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QDateTimeEdit;
class QChartView;

namespace moonrig::app {

class PointingPanel;

class MoonWindowsWindow : public QWidget {
    Q_OBJECT
public:
    // `calc` must outlive the window; `settingsFile` keeps the Dx position.
    // The survey grid is read from the shipped data folder `dataDir` (none: the source tree's).
    MoonWindowsWindow(Calculator& calc, QString settingsFile, const QString& dataDir = {}, QWidget* parent = nullptr);
    ~MoonWindowsWindow() override;

    // Starts a search of `days` from the start box (the planner tab: 366).
    void startSearch(int days);
    void cancelSearch();
    bool searching() const { return worker_ != nullptr; }
    // Writes the windows table (or the planner) as CSV; returns an error text or "".
    QString exportCsv(const QString& path, bool planner) const;
    void refreshDoppler();

    QTableWidget* windowsTable() const { return table_; }
    QTableWidget* plannerTable() const { return planner_; }
    QTabWidget* tabs() const { return tabs_; }
    QLabel* noteLabel() const { return note_; }
    QLabel* dopplerLabel() const { return doppler_; }
    QProgressBar* progress() const { return progress_; }
    QDateTimeEdit* fromEdit() const { return from_; }
    const MoonwinValues& values() const { return values_; }
    PointingPanel* pointing() const { return pointing_; }

signals:
    void searchFinished();
    // The Dx place or the spatial polarisation changed what the main window shows.
    void spatialPolChanged();

private:
    moonwin::WindowRequest request(int days) const;
    void showResult(const moonwin::WindowSearch& found, const moonwin::WindowRequest& req);
    void fillChart(const moonwin::WindowSearch& found, const moonwin::WindowRequest& req);
    void fillPlanner(const moonwin::WindowSearch& found, const moonwin::WindowRequest& req);
    void dxFromLocator();
    void storeValues();

    Calculator& calc_;
    QString settingsFile_;
    MoonwinValues values_;
    moonwin::SurveySky sky_;
    QString skyError_;

    QLineEdit* locator_ = nullptr;
    QDoubleSpinBox* dxLat_ = nullptr;
    QDoubleSpinBox* dxLon_ = nullptr;
    QDoubleSpinBox* dxHeight_ = nullptr;
    QDoubleSpinBox* homeMin_ = nullptr;
    QDoubleSpinBox* dxMin_ = nullptr;
    QDateTimeEdit* from_ = nullptr;
    QSpinBox* days_ = nullptr;
    QPushButton* find_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QTableWidget* table_ = nullptr;
    QTableWidget* planner_ = nullptr;
    QChartView* chart_ = nullptr;
    QChartView* yearChart_ = nullptr;
    QLabel* note_ = nullptr;
    QLabel* doppler_ = nullptr;
    QCheckBox* spatial_ = nullptr;
    PointingPanel* pointing_ = nullptr;

    moonwin::WindowSearch last_;
    moonwin::WindowRequest lastRequest_;
    bool lastWasPlanner_ = false;
    std::unique_ptr<std::thread> worker_;
    std::shared_ptr<std::atomic<bool>> cancel_flag_;
};

}  // namespace moonrig::app
