#pragma once
// The two-station main window and the application shell around it: the
// navigation tabs, help, about, print, version history, exit, and the
// placement rule applied whenever the window becomes active.
#include <QMainWindow>
#include <QPointer>
#include <map>
#include <memory>
#include <vector>

#include "file_chooser.h"
#include "files/settings_values.h"
#include "files/station_load.h"
#include "link/calculator.h"
#include "measurement_record.h"
#include "program_dir.h"
#include "panel_bindings.h"
#include "qt_prompter.h"

class QPushButton;
class QTabBar;

namespace moonrig::app {

class BandSelector;
class CatalogueList;
class FeedTypesWindow;
class ReferenceGridWindow;
class EngineeringPanel;
class FluxWindows;
class HomeDataWindow;
class HelpWindow;
class HintTiming;
class LoadDataPanel;
class ModelWidget;
class MoonPanel;
class OptionsPanel;
class PathPanel;
class StationBlock;
class ValuePanel;
class VersionHistory;
class WelcomePanel;
class MoonWindowsWindow;

// The navigation tabs, in order.
enum class Tab { TwoStation, RxPerformance, SourcePos, Planets, SkyMap, HomeData, Help, About, Exit };

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // `calc` must outlive the window; its services (clock, ephemeris) are
    // wired by the caller. When `calc.prompter` is empty the window answers
    // the core's questions with its own message boxes. `programDir` holds
    // the user's files (created and seeded from `dataDir` when missing).
    MainWindow(Calculator& calc, const QString& programDir, const QString& dataDir = ShippedDataDirectory(),
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // Copies the display model onto every panel and lines the selectors up
    // with the records. Runs after every operation.
    void refreshFromModel();
    // Never smaller than the default size, never at an edge of 0.
    void applyActivationRule();
    void navigate(Tab tab);
    // The exit question; Yes closes the window and ends the program.
    bool askToExit(int offsetX, int offsetY);

    // The parts, for the tests that drive the window.
    StationBlock* station(Station s) const { return stations_[idx(s)]; }
    BandSelector* bands() const { return bands_; }
    MoonPanel* moonPanel() const { return moon_; }
    PathPanel* pathPanel() const { return path_; }
    MeasurementRecordPanel* record() const { return record_; }
    CatalogueList* catalogueList() const { return catalogue_; }
    OptionsPanel* options() const { return options_; }
    WelcomePanel* welcome() const { return welcome_; }
    QTabBar* navigation() const { return tabs_; }
    QPushButton* exitButton() const { return exitButton_; }
    QPushButton* notePadButton() const { return notePad_; }
    HintTiming* hints() const { return hints_; }
    QWidget* secondaryWindow(Tab tab) const;
    // The solar flux windows ("Get sfu"), created on first use.
    FluxWindows* fluxWindows();
    // The reference yagi grid and the feed types grid, opened for a station (created on first use).
    ReferenceGridWindow* openReferenceGrid(Station s);
    FeedTypesWindow* openFeedTypes(Station s);
    // The open and save dialogs (tests give scripted ones).
    void setFileChooser(FileChooser* chooser) { chooser_ = chooser; }
    // "Home Stn", "Dx Station", "Combined": the open dialog, then the load.
    void loadStationFile(files::LoadMode mode);
    // "Save Data": the save dialog, then the save. False when nothing was saved.
    bool saveStationFile(const QString& suggestedName = {});
    files::StationFiles& stationFiles() { return files_; }
    PanelBindings& bindings() { return bindings_; }

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QWidget* buildButtons();
    void addPart(ModelWidget* part);
    void showSecondary(Tab tab);
    QWidget* makeSecondary(Tab tab, const QString& title);
    void secondaryClosed(Tab tab);
    void homeDataClosed(bool moveBack);
    void placeCatalogue();
    void showAbout();
    void toggleVersionHistory();
    void openMakersPage();
    void notAvailable(const QString& what);
    void inform(const std::string& text);
    void askToSaveOption(const char* question);
    void clearWelcome();
    void resetWelcome();
    WindowPlacement currentPlacement() const;
    // Puts the window at a placement of the settings file, held to the screens.
    void applyPlacement(const WindowPlacement& p);

    Calculator& calc_;
    QString programDir_;
    MoonWindowsWindow* moonWindows_ = nullptr;   // made on first use
    QtPrompter ownPrompter_;
    files::StationFiles files_;
    DialogFileChooser dialogs_;
    FileChooser* chooser_ = &dialogs_;
    PanelBindings bindings_;
    std::vector<ModelWidget*> parts_;
    StationBlock* stations_[2] = {};
    BandSelector* bands_ = nullptr;
    MoonPanel* moon_ = nullptr;
    PathPanel* path_ = nullptr;
    MeasurementRecordPanel* record_ = nullptr;
    CatalogueList* catalogue_ = nullptr;
    ReferenceGridWindow* referenceGrid_ = nullptr;
    FeedTypesWindow* feedTypes_ = nullptr;
    Station catalogueOpener_ = Station::A;
    OptionsPanel* options_ = nullptr;
    WelcomePanel* welcome_ = nullptr;
    EngineeringPanel* engineering_ = nullptr;
    VersionHistory* history_ = nullptr;
    LoadDataPanel* loadData_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QPushButton* exitButton_ = nullptr;
    QPushButton* notePad_ = nullptr;
    HintTiming* hints_ = nullptr;
    HelpWindow* help_ = nullptr;
    std::map<Tab, QPointer<QWidget>> secondary_;
    FluxWindows* flux_ = nullptr;
    QString dataDir_;
    SettingsValues settings_;
    WindowPlacement rememberedPlacement_;
    bool shownOnce_ = false;
    bool returningFromSecondary_ = false;
    bool closing_ = false;
};

}  // namespace moonrig::app
