#pragma once
// The solar flux windows: the bulletin window ("Solar Flux Site selection"),
// the record browser ("Solar Flux Site selections") and the flux chart
// ("SFU"). `FluxWindows` creates them, keeps what they share (the bulletins,
// the store's place, the current record number) and tells the main window
// when the budget changed. Every operation is a core function; the windows
// copy what it left onto their widgets.
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <array>
#include <filesystem>
#include <vector>

#include "flux/bulletin.h"
#include "flux/download.h"
#include "link/calculator.h"

class QChart;
class QChartView;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QLogValueAxis;
class QMenuBar;
class QProgressBar;
class QPushButton;

namespace moonrig::app {

class FluxWindows;
class QtBulletinFetcher;
class SpinButton;
class ValuePanel;

// A number a double click sets back to 1.
class IssueNumber : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent*) override { emit doubleClicked(); }
};

class BulletinWindow : public QWidget {
    Q_OBJECT
public:
    BulletinWindow(FluxWindows& owner, QWidget* parent);
    void updateNoaa();            // "Update NOAA": issue 1
    void getPreviousIssue();      // "Get a NOAA prev. issue"
    void updateIps();             // "Update IPS"
    void selectSite(int site);    // the eight "Select" buttons
    void stepIssue(bool up);
    void resetIssue() { setIssue(1); }
    void readFiles();             // both files as they are, no download
    void refresh();

    int issue() const { return issue_; }
    int selectedSite() const { return selected_; }
    QPushButton* selectButton(int site) const { return select_[site - 1]; }
    QPushButton* cancelButton() const { return cancel_; }
    QLabel* valueCell(int site, int row) const { return cells_[site - 1][row]; }
    const QString& lastMessage() const { return lastMessage_; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void setIssue(int n);
    void download(BulletinKind kind, const std::string& url);
    void tell(const std::string& text, int dx, int dy);

    FluxWindows& owner_;
    int issue_ = 1;
    int selected_ = 1;
    std::array<QPushButton*, 8> select_{};
    std::array<std::array<QLabel*, 10>, 8> cells_{};   // name, time, eight fluxes
    QLabel* noaaIssued_ = nullptr;
    QLabel* ipsIssued_ = nullptr;
    IssueNumber* issueLabel_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QString lastMessage_;
};

class FluxBrowserWindow : public QWidget {
    Q_OBJECT
public:
    FluxBrowserWindow(FluxWindows& owner, QWidget* parent);
    void showRecordNumber(int n);     // ShowRecord(n) and everything it shows
    void previous();
    void next();
    void updateSfu();                 // "Update sfu"
    void deleteCurrent();             // "Delete Current Record"
    void generalInfo();
    void exitToMain();                // "      Exit"
    void showFluxList();
    void setCounter(int n, int count);

    int current() const { return n_; }
    QLabel* counter() const { return counter_; }
    QLabel* listPanel(int i) const { return list_[static_cast<std::size_t>(i)]; }
    QLabel* sourcePanel() const { return source_; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    FluxWindows& owner_;
    int n_ = 0;
    QLabel* counter_ = nullptr;
    QLabel* frequency_ = nullptr;
    std::vector<QLabel*> list_;
    QLabel* tenSeven_ = nullptr;
    QLabel* source_ = nullptr;
    QLabel* time_ = nullptr;
    bool exiting_ = false;
};

class FluxChartWindow : public QWidget {
    Q_OBJECT
public:
    FluxChartWindow(FluxWindows& owner, QWidget* parent);
    void redraw();                    // RedrawFluxChart and the chart itself
    void draw();                      // the chart and panels as the calculator holds them
    void toggleLabels();
    void stepBase(bool up);
    void stepBand(bool up);

    QLineSeries* currentSeries() const { return current_; }
    QPushButton* labelsButton() const { return labelsButton_; }
    QLabel* baseFluxPanel() const { return base_; }
    QLabel* bandFluxPanel() const { return offset_; }
    QLabel* adjustedPanel() const { return adjusted_; }
    QLabel* derivedCaption() const { return derived_; }
    SpinButton* baseSpinner() const { return baseSpin_; }
    SpinButton* bandSpinner() const { return bandSpin_; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void placeMarks();

    FluxWindows& owner_;
    QChart* chart_ = nullptr;
    QChartView* view_ = nullptr;
    QLogValueAxis* x_ = nullptr;
    QLogValueAxis* y_ = nullptr;
    QLineSeries* quiet_ = nullptr;
    QLineSeries* max_ = nullptr;
    QLineSeries* current_ = nullptr;
    QLineSeries* operating_ = nullptr;
    std::vector<QLineSeries*> bandLines_;
    std::vector<QGraphicsSimpleTextItem*> bandNumbers_;
    std::vector<QGraphicsSimpleTextItem*> bandValues_;
    QGraphicsSimpleTextItem* fiftyLabel_ = nullptr;
    QLabel* currentCaption_ = nullptr;
    QLabel* labelsCaption_ = nullptr;
    QLabel* base_ = nullptr;
    QLabel* adjusted_ = nullptr;
    QLabel* offset_ = nullptr;
    QLabel* derived_ = nullptr;
    QPushButton* labelsButton_ = nullptr;
    SpinButton* baseSpin_ = nullptr;
    SpinButton* bandSpin_ = nullptr;
};

class FluxWindows : public QObject {
    Q_OBJECT
public:
    // `mainWindow` is where the windows are placed from; `folder` holds the
    // store and the downloaded bulletins; the two addresses come from the settings.
    FluxWindows(Calculator& calc, QWidget* mainWindow, std::filesystem::path folder, QString noaaBase,
                QString ipsUrl, BulletinFetcher* fetcher = nullptr);
    ~FluxWindows() override;

    // "Get sfu": flux from the observatory entries, the browser and the chart shown.
    void open();
    // The main window's band changed: while the chart is open, the flux
    // windows come up and show the current record again at the new band.
    void bandChanged();

    Calculator& calc() { return calc_; }
    QWidget* mainWindow() const { return main_; }
    Bulletins& bulletins() { return bulletins_; }
    std::filesystem::path store() const;
    const std::filesystem::path& folder() const { return folder_; }
    const QString& noaaBase() const { return noaaBase_; }
    const QString& ipsUrl() const { return ipsUrl_; }
    BulletinFetcher& fetcher();
    QtBulletinFetcher* qtFetcher() const { return qtFetcher_; }
    double nowDays() const;

    BulletinWindow* bulletin() const { return bulletin_; }
    FluxBrowserWindow* browser() const { return browser_; }
    FluxChartWindow* chart() const { return chart_; }
    bool chartOpen() const { return chartOpen_; }
    void setChartOpen(bool open) { chartOpen_ = open; }

    // A store problem, said once in a warning box.
    void reportStore(const std::string& message);

signals:
    // The link budget changed: the main window refreshes its panels.
    void budgetChanged();

private:
    Calculator& calc_;
    QPointer<QWidget> main_;
    std::filesystem::path folder_;
    QString noaaBase_;
    QString ipsUrl_;
    Bulletins bulletins_;
    BulletinFetcher* fetcher_ = nullptr;
    QtBulletinFetcher* qtFetcher_ = nullptr;
    BulletinWindow* bulletin_ = nullptr;
    FluxBrowserWindow* browser_ = nullptr;
    FluxChartWindow* chart_ = nullptr;
    bool chartOpen_ = false;
};

}  // namespace moonrig::app
