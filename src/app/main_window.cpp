#include "main_window.h"

#include "moonwin_window.h"
#include "moonwin_settings.h"
#include "moonwin/dx_now.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "antenna/antenna.h"
#include "band_selector.h"
#include "catalogue_list.h"
#include "grid_windows.h"
#include "help_window.h"
#include "hint_timing.h"
#include "home_window.h"
#include "link/engine.h"
#include "link/fields.h"
#include "moon_panel.h"
#include "overlays.h"
#include "path_panel.h"
#include "pending_window.h"
#include "placement.h"
#include "print_window.h"
#include "rx_window.h"
#include "flux_windows.h"
#include "flux/flux_store.h"
#include "planets_window.h"
#include "sky_map_window.h"
#include "sources_window.h"
#include "settings.h"
#include "shell_texts.h"
#include "start_sequence.h"
#include "station_block.h"
#include "yfactor_panel.h"

namespace moonrig::app {

namespace {

struct TabSpec {
    Tab tab;
    const char* caption;
};
constexpr TabSpec kTabs[] = {
    {Tab::TwoStation, "Two Station EME"}, {Tab::RxPerformance, "Rx Performance"}, {Tab::SourcePos, "Source Pos."},
    {Tab::Planets, "Planets"},           {Tab::SkyMap, "Sky Map"},               {Tab::HomeData, "Home Data"},
    {Tab::Help, "Help"},                 {Tab::About, "About"},                  {Tab::Exit, "Exit"},
};

// How each secondary window is shown: where, and what happens to the main window.
struct SecondaryWindowInfo {
    Tab tab;
    const char* title;
    QPoint offset;          // from the main window's corner
    bool disablesMain;      // the main window waits until it closes
    bool hidesMain;
    bool clearsWelcome;
};
constexpr SecondaryWindowInfo kSecondary[] = {
    {Tab::RxPerformance, "The receiver performance calculator", {0, 0}, false, false, true},
    {Tab::SourcePos, "The radio source positions", {300, 150}, true, false, true},
    {Tab::Planets, "The planet path loss and delay window", {325, 150}, true, false, true},
    {Tab::SkyMap, "The background sky temperature map", {0, 0}, false, true, false},
    {Tab::HomeData, "The home station data window", {300, 150}, true, false, false},
};

const SecondaryWindowInfo* SecondaryFor(Tab tab) {
    for (const auto& s : kSecondary)
        if (s.tab == tab) return &s;
    return nullptr;
}

ValuePanel* ClickPanel(const QString& text, const QString& hint = {}) {
    auto* p = new ValuePanel;
    p->setText(text);
    p->setFrameStyle(QFrame::Panel | QFrame::Raised);
    p->setCursor(Qt::PointingHandCursor);
    if (!hint.isEmpty()) p->setToolTip(hint);
    return p;
}

constexpr int kDxRefreshMs = 10000;   // the Doppler moves a few Hz a minute at 1296 MHz

const char* kResolutionQuestion =
    "The resolution setting has been changed. \r\rDo you wish to save this setting \r  as your default for this file?";
const char* kHintQuestion =
    "The Hint delay setting has been changed \r\rDo you wish to save this setting \r  as your default for this file?";

}  // namespace

MainWindow::MainWindow(Calculator& calc, const QString& programDir, const QString& dataDir, QWidget* parent)
    : QMainWindow(parent), calc_(calc), programDir_(programDir), ownPrompter_(this), bindings_(calc.display),
      dataDir_(dataDir) {
    setWindowTitle(QString(kCaptionPrefix) + kVersionText);
    // A compact face: the whole two-station budget fits the default window size.
    QFont face = font();
    face.setPixelSize(11);
    setFont(face);
    if (!calc_.prompter) calc_.prompter = &ownPrompter_;
    hints_ = new HintTiming(this);

    files_.programDir = QDir(programDir_).filesystemAbsolutePath();
    RunCreationSequence(calc_, files_, QDir(dataDir_).filesystemAbsolutePath());
    EnsureStore(files_.programDir / kFluxStoreName);   // the flux record store exists from the start
    // The Dx station's place and the spatial polarisation box, from the settings file.
    {
        const MoonwinValues dx = LoadMoonwin(Settings::pathIn(programDir_));
        calc_.link.SpatialPolIncluded = dx.includeSpatialPol;
        moonwin::SetDxPlace(calc_, dx.dxLatDeg, dx.dxLonDeg, dx.dxHeightM);
    }

    auto* content = new QWidget;
    content->setObjectName("content");
    setCentralWidget(content);
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(3);

    tabs_ = new QTabBar;
    tabs_->setDrawBase(true);
    tabs_->setExpanding(false);
    for (const auto& t : kTabs) tabs_->addTab(t.caption);
    // The tabs act on a click; the selection always returns to the main window's own tab.
    connect(tabs_, &QTabBar::tabBarClicked, this, [this](int i) {
        if (i >= 0) QTimer::singleShot(0, this, [this, i] { navigate(kTabs[i].tab); });
    });
    connect(tabs_, &QTabBar::currentChanged, this, [this](int i) {
        if (i != 0) QTimer::singleShot(0, tabs_, [this] { tabs_->setCurrentIndex(0); });
    });
    v->addWidget(tabs_);

    // Panels the model hides keep their places: nothing moves when one comes or goes.
    bindings_.reservePlaces(true);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(3);
    stations_[0] = new StationBlock(Station::A, calc_, bindings_);
    stations_[1] = new StationBlock(Station::B, calc_, bindings_);
    auto* middleColumn = new QWidget;
    auto* middle = new QVBoxLayout(middleColumn);
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(2);
    bands_ = new BandSelector(calc_, bindings_);
    moon_ = new MoonPanel(calc_, bindings_);
    auto* yfactor = new YFactorPanel(calc_, bindings_);
    path_ = new PathPanel(calc_, bindings_);
    middle->addWidget(bands_);
    middle->addWidget(moon_);
    middle->addWidget(yfactor);
    middle->addWidget(path_);
    middle->addWidget(buildButtons());
    middle->addStretch(1);
    // Three columns of equal width whatever they show: no text, band or panel
    // widens one of them, so no control moves sideways.
    for (QWidget* column : {static_cast<QWidget*>(stations_[0]), middleColumn, static_cast<QWidget*>(stations_[1])}) {
        // The station columns hold three values and a spin button a row; the middle one a little less.
        const int share = column == middleColumn ? 10 : 11;
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        policy.setHorizontalStretch(share);
        column->setSizePolicy(policy);
        columns->addWidget(column, share);
    }
    v->addLayout(columns, 1);
    for (ModelWidget* part : {static_cast<ModelWidget*>(stations_[0]), static_cast<ModelWidget*>(stations_[1]),
                              static_cast<ModelWidget*>(bands_), static_cast<ModelWidget*>(moon_),
                              static_cast<ModelWidget*>(yfactor), static_cast<ModelWidget*>(path_)})
        addPart(part);
    connect(bands_, &ModelWidget::changed, this, [this] { if (flux_) flux_->bandChanged(); });
    for (StationBlock* s : stations_) {
        connect(s, &StationBlock::notAvailable, this, &MainWindow::notAvailable);
        const Station which = s == stations_[0] ? Station::A : Station::B;
        connect(s, &StationBlock::referenceGridWanted, this, [this, which] { openReferenceGrid(which); });
        connect(s, &StationBlock::feedTypesWanted, this, [this, which] { openFeedTypes(which); });
        connect(s, &StationBlock::atmospherePanelWanted, path_, &PathPanel::openAtmospherePanel);
        connect(s, &StationBlock::catalogueOpening, this, [this](Station opener) { catalogueOpener_ = opener; });
    }
    connect(path_, &PathPanel::spatialPolToggled, this, [this](bool on) {
        const QString file = Settings::pathIn(programDir_);
        MoonwinValues v = LoadMoonwin(file);
        v.includeSpatialPol = on;
        SaveMoonwin(file, v);
        if (moonWindows_) moonWindows_->refreshDoppler();
    });
    // The Doppler and the spatial polarisation follow the Moon.
    auto* dxTimer = new QTimer(this);
    connect(dxTimer, &QTimer::timeout, this, [this] {
        // Nothing moves without a Dx place: no budget run every 10 s for nothing.
        if (!isVisible() || !calc_.moon.DxPlaceKnown) return;
        moonwin::RefreshDxFigures(calc_);
        refreshFromModel();
    });
    dxTimer->start(kDxRefreshMs);

    // The floating panels, hidden until asked for.
    welcome_ = new WelcomePanel(content);
    connect(welcome_, &WelcomePanel::startWanted, this, &MainWindow::clearWelcome);
    connect(welcome_, &WelcomePanel::helpWanted, this, [this] {
        clearWelcome();
        navigate(Tab::Help);
    });
    record_ = new MeasurementRecordPanel(calc_, content);
    connect(record_, &MeasurementRecordPanel::changed, this, &MainWindow::refreshFromModel);
    connect(record_, &MeasurementRecordPanel::saveWanted, this, [this] { saveStationFile(); });
    options_ = new OptionsPanel(content);
    connect(options_, &OptionsPanel::resolutionChosen, this, [this](int i) {
        SetFieldByControl(calc_, FieldAddress{FieldAddress::Scope::Link, "Resolution"}, std::to_string(i));
        calc_.view.ResolutionIndex = i;
        options_->hide();
        refreshFromModel();
        askToSaveOption(kResolutionQuestion);
    });
    connect(options_, &OptionsPanel::hintsChosen, this, [this](int i) {
        hints_->apply(i);
        calc_.view.HintIndex = i;
        options_->hide();
        askToSaveOption(kHintQuestion);
    });
    engineering_ = new EngineeringPanel(bindings_, content);
    history_ = new VersionHistory(content);
    loadData_ = new LoadDataPanel(content);
    connect(loadData_, &LoadDataPanel::loadWanted, this, [this](int mode) {
        loadData_->hide();
        loadStationFile(static_cast<files::LoadMode>(mode));
    });
    catalogue_ = new CatalogueList(calc_, content);
    connect(catalogue_, &CatalogueList::picked, this, [this](int row) {
        PickCatalogueEntry(calc_, row);
        refreshFromModel();
    });
    help_ = new HelpWindow(HelpDirectory(programDir_, dataDir_), this);
    connect(help_, &HelpWindow::opening, this, [this] { PlaceWindow(help_, frameGeometry().topLeft() + QPoint(40, 40)); });
    for (StationBlock* s : stations_)
        connect(s, &StationBlock::welcomeResetWanted, this, &MainWindow::resetWelcome);

    refreshFromModel();
    // The window is never smaller than its default size, and nothing it shows
    // makes it larger: only the user changes its size.
    setMinimumSize(kDefaultWidth, kDefaultHeight);
    // Where the window was when it was last closed; the activation rule keeps it usable.
    settings_ = Settings(Settings::pathIn(programDir_)).load(settings_);
    rememberedPlacement_ = settings_.placement;
    // Born the size it takes when it becomes active, so the first frame does not jump.
    applyPlacement(PlacementOnActivation(rememberedPlacement_));
}

MainWindow::~MainWindow() {
    // The secondary windows go with this one; nothing they say on the way out concerns it.
    closing_ = true;
    for (auto& [tab, w] : secondary_)
        if (w) w->disconnect(this);
    if (calc_.prompter == &ownPrompter_) calc_.prompter = nullptr;
}

void MainWindow::addPart(ModelWidget* part) {
    parts_.push_back(part);
    connect(part, &ModelWidget::changed, this, &MainWindow::refreshFromModel);
}

QWidget* MainWindow::buildButtons() {
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(3);

    notePad_ = MakeButton("Note Pad", "Record Messages or Notes");
    connect(notePad_, &QPushButton::clicked, this, [this] { record_->toggle(); });
    auto* options = MakeButton("Hint - Res", "Resolution and On Screen Hint Display timing");
    connect(options, &QPushButton::clicked, this, [this] {
        if (options_->isVisible()) options_->hide();
        else options_->open(calc_.view.HintIndex, calc_.link.Resolution);
    });
    auto* print = MakeButton("Print", "Print Display");
    connect(print, &QPushButton::clicked, this, [this] { PrintWithDialog(*this); });
    auto* history = MakeButton("Ver. History", "Version History");
    connect(history, &QPushButton::clicked, this, &MainWindow::toggleVersionHistory);
    exitButton_ = MakeButton("&Exit");
    connect(exitButton_, &QPushButton::clicked, this, [this] { askToExit(kExitButtonOffsetX, kExitButtonOffsetY); });
    auto* save = MakeButton("Save Data", "Save a Station Data File");
    connect(save, &QPushButton::clicked, this, [this] {
        if (saveStationFile()) record_->hide();
    });
    auto* load = MakeButton("Get Data      ", "Load a Station Data File");
    connect(load, &QPushButton::clicked, this, [this] {
        record_->close();
        loadData_->showInFront();
    });
    auto* defaults = MakeButton("Default", "Reload default data file. (Use this for your Home Data)");
    defaults->setObjectName("defaultButton");
    connect(defaults, &QPushButton::clicked, this, [this] {
        files::LoadDefault(calc_, files_);
        refreshFromModel();
    });
    auto* sfu = MakeButton("Get sfu", "Get current sfu data");
    connect(sfu, &QPushButton::clicked, this, [this] { fluxWindows()->open(); });
    auto* web = MakeButton("Web", "Go to the Orvex Web Site");
    web->setObjectName("webButton");
    connect(web, &QPushButton::clicked, this, &MainWindow::openMakersPage);
    QPushButton* order[] = {notePad_, options, print, history, save, load, defaults, exitButton_, sfu, web};
    for (int i = 0; i < 10; ++i) grid->addWidget(order[i], i / 4, i % 4);

    auto* reset = ClickPanel("Reset to Default Screen Size");
    reset->reserveWidthOf(reset->text());
    connect(reset, &ValuePanel::clicked, this, [this] { resize(kDefaultWidth, kDefaultHeight); });
    grid->addWidget(reset, 2, 2, 1, 2);
    auto* version = ClickPanel(QString(kVersionPanelPrefix) + kVersionText);
    version->setObjectName("versionPanel");
    connect(version, &ValuePanel::doubleClicked, this, [this] { engineering_->toggleInFront(); });
    grid->addWidget(version, 3, 0, 1, 2);
    auto* flux = Caption({});
    bindings_.bind(LinkPanel::FluxCaption, flux);
    grid->addWidget(flux, 3, 2, 1, 2);
    auto* moonWindows = MakeButton("Moon Windows", "Mutual Moon windows with the Dx station, the year planner and Doppler");
    moonWindows->setObjectName("moonWindowsButton");
    connect(moonWindows, &QPushButton::clicked, this, [this] {
        if (!moonWindows_) {
            moonWindows_ = new MoonWindowsWindow(calc_, Settings::pathIn(programDir_), dataDir_, this);
            connect(moonWindows_, &MoonWindowsWindow::spatialPolChanged, this, &MainWindow::refreshFromModel);
        }
        moonWindows_->show();
        moonWindows_->raise();
    });
    grid->addWidget(moonWindows, 4, 0, 1, 2);
    // The Doppler of the home echo and of the Dx signal at home, beside the window that has the rest.
    auto* doppler = new ValuePanel;
    doppler->setObjectName("dopplerSummary");
    bindings_.bind(LinkPanel::DopplerSummary, doppler);
    grid->addWidget(doppler, 4, 2, 1, 2);
    return box;
}

void MainWindow::refreshFromModel() {
    bindings_.apply();
    for (ModelWidget* part : parts_) part->sync();
    if (hints_->index() != calc_.view.HintIndex) hints_->apply(calc_.view.HintIndex);   // a file brought its own
    stations_[0]->setFileLabel(QString::fromStdString(files_.HomeFileLabel));
    stations_[1]->setFileLabel(QString::fromStdString(files_.DxFileLabel));
    if (calc_.display[LinkPanel::CatalogueList].visible) {
        if (!catalogue_->isVisible()) {
            // Scrolled to the yagi of the station that opened it.
            placeCatalogue();
            catalogue_->open(calc_.st(catalogueOpener_).CatalogueIndex);
        } else {
            catalogue_->viewport()->update();
        }
    } else {
        catalogue_->hide();
    }
    if (calc_.display[LinkPanel::Welcome].visible) {
        if (!welcome_->isVisible()) welcome_->showInFront();
    } else {
        welcome_->hide();
    }
}

void MainWindow::clearWelcome() {
    SetWelcomeFlag(calc_, false);
    refreshFromModel();
}

void MainWindow::resetWelcome() {
    SetWelcomeFlag(calc_, true);
    inform("Reset Opening Message");
    saveStationFile();
    refreshFromModel();
}

void MainWindow::loadStationFile(files::LoadMode mode) {
    record_->hide();
    const std::optional<QString> file = chooser_->openStationFile(this, programDir_);
    if (!file) return;
    files::LoadButton(calc_, files_, mode, QDir(*file).filesystemAbsolutePath());
    refreshFromModel();
}

bool MainWindow::saveStationFile(const QString& suggestedName) {
    if (record_->isVisible()) record_->close();   // the notes go into the file
    const std::optional<QString> file = chooser_->saveStationFile(this, programDir_, suggestedName);
    if (!file) return false;
    const bool saved = files::SaveStationData(calc_, files_, QDir(*file).filesystemAbsolutePath()).ok();
    refreshFromModel();
    return saved;
}

void MainWindow::navigate(Tab tab) {
    switch (tab) {
    case Tab::TwoStation:
        if (calc_.link.Multiplier) ToggleMultiplier(calc_);
        show();
        for (Tab t : {Tab::RxPerformance, Tab::SourcePos, Tab::Planets})
            if (QWidget* w = secondaryWindow(t)) w->hide();
        refreshFromModel();
        break;
    case Tab::Help: help_->showContents(); break;
    case Tab::About: showAbout(); break;
    case Tab::Exit: askToExit(kPromptOffsetX, kPromptOffsetY); break;
    default: showSecondary(tab); break;
    }
}

ReferenceGridWindow* MainWindow::openReferenceGrid(Station s) {
    if (!referenceGrid_) {
        referenceGrid_ = new ReferenceGridWindow(calc_, programDir_, this);
        connect(referenceGrid_, &ReferenceGridWindow::mainRecordsChanged, this, &MainWindow::refreshFromModel);
    }
    referenceGrid_->openFor(s);
    return referenceGrid_;
}

FeedTypesWindow* MainWindow::openFeedTypes(Station s) {
    if (!feedTypes_) {
        feedTypes_ = new FeedTypesWindow(calc_, programDir_, Settings(Settings::pathIn(programDir_)).feedLinks(programDir_),
                                         this);
        connect(feedTypes_, &FeedTypesWindow::mainRecordsChanged, this, &MainWindow::refreshFromModel);
    }
    feedTypes_->openFor(s);
    return feedTypes_;
}

QWidget* MainWindow::secondaryWindow(Tab tab) const {
    auto it = secondary_.find(tab);
    return it == secondary_.end() ? nullptr : it->second.data();
}

void MainWindow::showSecondary(Tab tab) {
    const SecondaryWindowInfo* info = SecondaryFor(tab);
    if (!info) return;
    QWidget* w = secondaryWindow(tab);
    if (!w) w = secondary_[tab] = makeSecondary(tab, info->title);
    if (auto* rx = qobject_cast<RxWindow*>(w)) rx->refreshFromMain();
    if (tab == Tab::RxPerformance || tab == Tab::SourcePos || tab == Tab::Planets)
        for (Tab other : {Tab::RxPerformance, Tab::SourcePos, Tab::Planets})
            if (QWidget* o = secondaryWindow(other); o && other != tab) o->hide();
    if (info->clearsWelcome && calc_.view.WelcomeFlag) clearWelcome();
    rememberedPlacement_ = currentPlacement();
    PlaceWindow(w, frameGeometry().topLeft() + info->offset);
    if (info->disablesMain) centralWidget()->setEnabled(false);
    w->show();
    w->raise();
    w->activateWindow();
    if (auto* home = qobject_cast<HomeDataWindow*>(w)) home->opened();
    if (info->hidesMain) hide();
}

QWidget* MainWindow::makeSecondary(Tab tab, const QString& title) {
    // Created once, on first use; each lives as long as the main window.
    if (tab == Tab::RxPerformance) {
        auto* rx = new RxWindow(calc_, *calc_.prompter, this);
        rx->setProgramDir(programDir_);
        connect(rx, &RxWindow::closed, this, [this, tab] { secondaryClosed(tab); });
        connect(rx, &RxWindow::mainRecordsChanged, this, &MainWindow::refreshFromModel);
        return rx;
    }
    if (tab == Tab::HomeData) {
        auto* home = new HomeDataWindow(calc_, QDir(programDir_).filesystemAbsolutePath(), this);
        connect(home, &HomeDataWindow::closed, this, &MainWindow::homeDataClosed);
        return home;
    }
    if (tab == Tab::SkyMap) {
        auto* sky = new SkyMapWindow(calc_, dataDir_, this);
        connect(sky, &SkyMapWindow::closed, this, [this, tab] { secondaryClosed(tab); });
        return sky;
    }
    if (tab == Tab::SourcePos) {
        auto* sources = new SourcesWindow(calc_, this);
        connect(sources, &SourcesWindow::closed, this, [this, tab] { secondaryClosed(tab); });
        return sources;
    }
    if (tab == Tab::Planets) {
        auto* planets = new PlanetWindow(calc_, this);
        connect(planets, &PlanetWindow::closed, this, [this, tab] { secondaryClosed(tab); });
        connect(planets, &PlanetWindow::targetChanged, this, [this] { navigate(Tab::TwoStation); });
        return planets;
    }
    auto* pending = new PendingWindow(title, this);
    connect(pending, &PendingWindow::closed, this, [this, tab] { secondaryClosed(tab); });
    return pending;
}

void MainWindow::secondaryClosed(Tab tab) {
    const SecondaryWindowInfo* info = SecondaryFor(tab);
    if (!info) return;
    if (info->disablesMain) centralWidget()->setEnabled(true);
    if (closing_) return;
    returningFromSecondary_ = true;
    if (info->hidesMain || info->disablesMain) {
        show();
        raise();
        activateWindow();
    }
}

void MainWindow::homeDataClosed(bool moveBack) {
    const SecondaryWindowInfo* info = SecondaryFor(Tab::HomeData);
    QWidget* home = secondaryWindow(Tab::HomeData);
    if (!closing_ && moveBack && home && info) PlaceWindow(this, home->pos() - info->offset);
    secondaryClosed(Tab::HomeData);
    if (closing_) return;
    tabs_->setCurrentIndex(0);
    // The Moon as seen from where the home station now is.
    RefreshMoonData(calc_);
    Recalculate(calc_);
    refreshFromModel();
}

bool MainWindow::askToExit(int offsetX, int offsetY) {
    Prompt p;
    p.type = PromptType::Confirmation;
    p.buttons = PromptButtons::YesNo;
    p.text = kExitQuestion;
    p.offsetX = offsetX;
    p.offsetY = offsetY;
    p.safeAnswer = PromptAnswer::No;   // nobody answered: keep working
    if (calc_.ask(p) != PromptAnswer::Yes) return false;
    close();
    QCoreApplication::quit();
    return true;
}

void MainWindow::showAbout() {
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QString date = QLocale().toString(program.lastModified().date(), QLocale::ShortFormat);
    const QString text = QString(kAppTitle) +
                         " - the two station Earth - Moon - Earth link calculator\r"
                         "Written by the Moonrig developers; questions and reports through the project's issue "
                         "tracker.\r\r"
                         "Build .. " +
                         "Moonrig " MOONRIG_VERSION + "\r" + "Qt " + qVersion() + "\r" + "Date ..  " + date +
                         "\r\r" + kCaptionPrefix + kVersionText;
    inform(text.toStdString());
}

void MainWindow::openMakersPage() {
    const QString page = QDir(HelpDirectory(programDir_, dataDir_)).filePath("about.html");
    // With no browser or launcher to hand it to, the click would otherwise do nothing at all.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(page)))
        inform(("The maker's web page could not be opened: no web browser or program to open it was found.\r\r" +
                QDir::toNativeSeparators(page))
                   .toStdString());
}

void MainWindow::toggleVersionHistory() {
    const QString folder = HelpDirectory(programDir_, dataDir_);
    QFile file(QDir(folder).filePath("Version.txt"));
    QString text = "Version.txt was not found in " + folder + ".";
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) text = QString::fromUtf8(file.readAll());
    history_->toggleWith(QString(kCaptionPrefix) + kVersionText + "\n\n" + text);
}

void MainWindow::inform(const std::string& text) {
    Prompt p;
    p.type = PromptType::Information;
    p.buttons = PromptButtons::Ok;
    p.text = text;
    calc_.ask(p);
}

FluxWindows* MainWindow::fluxWindows() {
    if (!flux_) {
        const Settings s(Settings::pathIn(programDir_));
        flux_ = new FluxWindows(calc_, this, QDir(programDir_).filesystemAbsolutePath(), s.noaaAddress(), s.ipsAddress());
        connect(flux_, &FluxWindows::budgetChanged, this, &MainWindow::refreshFromModel);
    }
    return flux_;
}

void MainWindow::notAvailable(const QString& what) {
    inform(PendingWindow::message(what).toStdString());
}

void MainWindow::askToSaveOption(const char* question) {
    Prompt p;
    p.type = PromptType::Warning;
    p.buttons = PromptButtons::YesNo;
    p.text = question;
    p.safeAnswer = PromptAnswer::No;
    if (calc_.ask(p) == PromptAnswer::Yes) saveStationFile("default.cal");
    Recalculate(calc_);
    refreshFromModel();
}

WindowPlacement MainWindow::currentPlacement() const { return {x(), y(), width(), height()}; }

void MainWindow::applyActivationRule() {
    // Coming back from a secondary window puts the window where it was.
    WindowPlacement p = currentPlacement();
    if (returningFromSecondary_) {
        returningFromSecondary_ = false;
        p = rememberedPlacement_;
    }
    applyPlacement(PlacementOnActivation(p));
    setWindowTitle(QString(kCaptionPrefix) + kVersionText);
}

void MainWindow::applyPlacement(const WindowPlacement& p) {
    // The settings give the frame's corner and the inner size; the frame goes whole on a screen.
    const QMargins margins = FrameMargins(this);
    const QRect frame = HoldPlacementToScreens(p, margins, ScreenAreas());
    const QSize inner = frame.size().shrunkBy(margins);
    if (frame.topLeft() != pos()) move(frame.topLeft());
    if (inner != size()) resize(inner);
}

void MainWindow::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Notes given while the window was not on screen (the start-up's "File not found",
    // say), now that it is there to place them.
    QTimer::singleShot(0, this, [this] { ownPrompter_.showDeferred(); });
    if (shownOnce_) return;
    shownOnce_ = true;
    RunShownSequence(calc_);
    refreshFromModel();
}

void MainWindow::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) applyActivationRule();
}

void MainWindow::placeCatalogue() {
    if (!catalogue_) return;
    // Over the middle column, from below the tabs to near the bottom: the two
    // station blocks stay in sight.
    const QRect content = centralWidget()->rect();
    const int width = std::min(260, content.width());
    const int top = tabs_->geometry().bottom() + 4;
    catalogue_->setGeometry((content.width() - width) / 2, top, width, std::max(120, content.height() - top - 8));
}

void MainWindow::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    placeCatalogue();
    // Floating panels stay centred on the content.
    for (auto* panel : centralWidget()->findChildren<FloatingPanel*>(Qt::FindDirectChildrenOnly))
        if (panel->isVisible()) panel->showInFront();
}

void MainWindow::closeEvent(QCloseEvent* e) {
    closing_ = true;
    if (record_->isVisible()) record_->close();   // keeps the notes
    for (auto& [tab, w] : secondary_)
        if (w) w->hide();
    help_->hide();
    settings_.placement = currentPlacement();
    const QString failed = Settings(Settings::pathIn(programDir_)).save(settings_);
    if (!failed.isEmpty()) inform(failed.toStdString());
    e->accept();
}

}  // namespace moonrig::app
