/*
 * Builds and runs three top-level Qt windows for solar flux: a bulletin window that downloads and
 * shows NOAA and Learmonth (IPS) site values, a browser that steps through records in the flux
 * store, and a log-log chart of flux against frequency. FluxWindows creates all three and holds
 * what they share: the calculator, the bulletins, the store path and the fetcher. Each window
 * calls a core function and then copies the calculator's fields onto its labels. The browser's
 * "Update sfu" opens the bulletin window, and picking a site there feeds the browser list and the
 * chart. Showing the chart makes the browser show its current record again, and that record change
 * redraws the chart. Every chart draw emits budgetChanged, so the main window keeps up with each
 * step.
 */
#include "flux_windows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QLogValueAxis>
#include <QGraphicsSimpleTextItem>

#include <cmath>

#include "flux/download.h"
#include "flux/flux_store.h"
#include "flux/flux_windows.h"
#include "flux_downloader.h"
#include "link/engine.h"
#include "widgets.h"

namespace moonrig::app {
namespace {

// Qt reads the std::string as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Select button colours: sky blue for a site that can be chosen, silver for one that cannot. The
// chosen site is painted red.
const char* kSkyBlue = "#87CEEB";
const char* kSilver = "#C0C0C0";

// setStyleSheet replaces the button's whole sheet, so calling this on every refresh does not pile
// up rules. Disabled buttons also get grey text.
void Paint(QPushButton* b, const char* colour) {
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid #707070; padding: 2px 8px; }"
                                    "QPushButton:disabled { color: #707070; }")
                         .arg(QLatin1String(colour)));
}

// The sunken panel used for every value cell. The minimum height keeps an empty label from
// collapsing before it has text.
QLabel* Boxed(const QString& text = {}) {
    auto* l = Caption(text);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMinimumHeight(20);
    return l;
}

// Rounds to a whole number and shows NaN or infinity as 0. For example, 71.6 gives "72" and NaN
// gives "0".
QString Whole(double v) { return QString::number(std::isfinite(v) ? std::round(v) : 0.0, 'f', 0); }

// Moves before showing, so the window appears at the new place on its first show. raise then lifts
// it above the other windows.
void ShowAt(QWidget* w, const QPoint& at) {
    w->move(at);
    w->show();
    w->raise();
}

}  // namespace

// ================================================================ FluxWindows

FluxWindows::FluxWindows(Calculator& calc, QWidget* mainWindow, std::filesystem::path folder, QString noaaBase,
                         QString ipsUrl, BulletinFetcher* fetcher)
    : QObject(mainWindow), calc_(calc), main_(mainWindow), folder_(std::move(folder)), noaaBase_(std::move(noaaBase)),
      ipsUrl_(std::move(ipsUrl)), fetcher_(fetcher) {
    // This fetcher is always created, even when one is injected, because the bulletin window's
    // Cancel button, progress bar and busy check are wired to it. It has to exist before the
    // BulletinWindow constructor runs.
    qtFetcher_ = new QtBulletinFetcher(this);
    EnsureStore(store());
    // Separate top-level windows that stay with the main window.
    browser_ = new FluxBrowserWindow(*this, mainWindow);
    // The windows take the main window as their parent but carry the Qt::Window flag, so each one
    // is a separate top-level window.
    chart_ = new FluxChartWindow(*this, mainWindow);
    bulletin_ = new BulletinWindow(*this, mainWindow);
}

// The windows are Qt children of the main window and the Qt fetcher is a child of this object, so
// Qt deletes them.
FluxWindows::~FluxWindows() = default;

std::filesystem::path FluxWindows::store() const { return folder_ / kFluxStoreName; }

// An injected fetcher wins; when none was passed (null), the Qt fetcher is used.
BulletinFetcher& FluxWindows::fetcher() { return fetcher_ ? *fetcher_ : *qtFetcher_; }

// Local time as days since 1899-12-30, with the time of day as the fraction. For example,
// 1900-01-01 at 06:00 gives 2 + 21600000/86400000 = 2.25.
double FluxWindows::nowDays() const {
    const QDateTime now = QDateTime::currentDateTime();
    return static_cast<double>(QDate(1899, 12, 30).daysTo(now.date())) + now.time().msecsSinceStartOfDay() / 86400000.0;
}

// The mode is set before anything is shown. The browser is shown first so its showEvent sets the
// record count; the chart's showEvent then shows that record.
void FluxWindows::open() {
    calc_.flux.mode = FluxMode::Observatories;
    browser_->show();
    chart_->show();
}

// Does nothing while the chart is closed. Raising the browser after the chart leaves the browser
// on top, and showing the current record again redraws the chart at the new band.
void FluxWindows::bandChanged() {
    if (!chartOpen_) return;
    browser_->show();
    browser_->raise();
    chart_->raise();
    browser_->showRecordNumber(browser_->current());
}

// An empty message means no problem, so nothing is shown.
void FluxWindows::reportStore(const std::string& message) {
    if (message.empty()) return;
    calc_.warn(message);
}

// ================================================================ bulletin window

BulletinWindow::BulletinWindow(FluxWindows& owner, QWidget* parent) : QWidget(parent, Qt::Window), owner_(owner) {
    setObjectName("TForm88");
    setWindowTitle("Solar Flux Site selection");
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    // Row captions go in rows 1 to 10 of column 0; row 0 holds the site headings.
    static const char* kRows[] = {"Site", "Time (UTC)", "245 MHz", "410 MHz", "610 MHz", "1415 MHz",
                                  "2695 MHz", "4995 MHz", "8800 MHz", "15400 MHz"};
    for (int r = 0; r < 10; ++r) grid->addWidget(Caption(kRows[r]), r + 1, 0);
    // Site numbers s run from 1 to 8 and index the arrays as s - 1. Columns up to kNoaaSites come
    // from the NOAA bulletin, and any later column is Learmonth.
    for (int s = 1; s <= 8; ++s) {
        auto* head = Caption(s <= kNoaaSites ? kNoaaColumnCaptions[s - 1] : "Learmonth");
        head->setAlignment(Qt::AlignCenter);
        head->setToolTip(s <= kNoaaSites ? "Data via NOAA" : "Data direct from Learmonth.");
        grid->addWidget(head, 0, s);
        for (int r = 0; r < 10; ++r) {
            auto* cell = Boxed();
            cell->setAlignment(Qt::AlignCenter);
            cell->setMinimumWidth(74);
            cells_[s - 1][r] = cell;
            grid->addWidget(cell, r + 1, s);
        }
        auto* b = MakeButton("Select", s <= kNoaaSites ? "Data via NOAA" : "Data direct from Learmonth.");
        select_[s - 1] = b;
        // s is captured by value, so each button passes its own site number.
        connect(b, &QPushButton::clicked, this, [this, s] { selectSite(s); });
        grid->addWidget(b, 11, s);
    }
    auto* noaaRow = new QHBoxLayout;
    auto* updateNoaaButton = MakeButton("Update NOAA");
    auto* prevButton = MakeButton("Get a NOAA prev. issue");
    auto* issueSpin = new SpinButton("Issue number: 1 is the current issue");
    // Starts at "1" to match the initial issue_.
    issueLabel_ = new IssueNumber("1");
    issueLabel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    issueLabel_->setMinimumWidth(28);
    issueLabel_->setAlignment(Qt::AlignCenter);
    issueLabel_->setToolTip("Double click to restore to current (1)");
    noaaIssued_ = Boxed();
    noaaRow->addWidget(updateNoaaButton);
    noaaRow->addWidget(prevButton);
    noaaRow->addWidget(issueLabel_);
    noaaRow->addWidget(issueSpin);
    noaaRow->addWidget(Caption("Latest Update"));
    noaaRow->addWidget(noaaIssued_, 1);
    grid->addLayout(noaaRow, 12, 0, 1, 8);
    auto* ipsRow = new QHBoxLayout;
    auto* updateIpsButton = MakeButton("Update IPS");
    ipsIssued_ = Boxed();
    ipsRow->addWidget(updateIpsButton);
    ipsRow->addWidget(Caption("Latest Update"));
    ipsRow->addWidget(ipsIssued_, 1);
    grid->addLayout(ipsRow, 13, 0, 1, 9);
    auto* busyRow = new QHBoxLayout;
    progress_ = new QProgressBar;
    progress_->setTextVisible(false);
    cancel_ = MakeButton("Cancel", "Stop the download; the previous bulletin stays");
    busyRow->addWidget(progress_, 1);
    busyRow->addWidget(cancel_);
    grid->addLayout(busyRow, 14, 0, 1, 9);
    // Hidden until download() runs.
    progress_->setVisible(false);
    cancel_->setVisible(false);

    connect(updateNoaaButton, &QPushButton::clicked, this, &BulletinWindow::updateNoaa);
    connect(prevButton, &QPushButton::clicked, this, &BulletinWindow::getPreviousIssue);
    connect(updateIpsButton, &QPushButton::clicked, this, &BulletinWindow::updateIps);
    connect(issueSpin, &SpinButton::stepped, this, &BulletinWindow::stepIssue);
    connect(issueLabel_, &IssueNumber::doubleClicked, this, &BulletinWindow::resetIssue);
    // Cancel goes straight to the Qt fetcher, so it can still stop a fetch while download() is
    // waiting.
    connect(cancel_, &QPushButton::clicked, owner_.qtFetcher(), &QtBulletinFetcher::cancel);
    // A total of 0 or -1 sets the range to (0, 0), which QProgressBar shows as a busy bar. The
    // received count is capped at the total, so with a total of 5000, 6000 received shows as 5000.
    connect(owner_.qtFetcher(), &QtBulletinFetcher::progress, this, [this](qint64 got, qint64 total) {
        progress_->setRange(0, total > 0 ? static_cast<int>(total) : 0);
        if (total > 0) progress_->setValue(static_cast<int>(std::min(got, total)));
    });
    refresh();
}

// Only a show the program asks for resets the choice to site 1 and reads the files again. A
// spontaneous show from the window system, such as a restore, keeps the current state.
void BulletinWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!e->spontaneous()) {
        selected_ = 1;
        readFiles();
    }
}

// When the browser is still open, it shows its current record again. The chart and then the
// browser are raised, which leaves the browser on top.
void BulletinWindow::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    FluxBrowserWindow* browser = owner_.browser();
    if (browser->isVisible()) {
        browser->showRecordNumber(browser->current());
        owner_.chart()->show();
        owner_.chart()->raise();
        browser->raise();
    }
}

// Both files are read before the loop runs. Only a Malformed result is reported, so other outcomes
// pass without a message before the cells are filled again.
void BulletinWindow::readFiles() {
    auto& b = owner_.bulletins();
    for (auto r : {ReadNoaaFile(owner_.folder() / kNoaaFileName, b.noaa), ReadIpsFile(owner_.folder() / kIpsFileName, b.ips)})
        if (r.outcome == ReadOutcome::Malformed) tell(r.message, 200, 450);
    refresh();
}

// Row 0 is the site name, row 1 the time, and rows 2 to 9 the eight fluxes. A column up to
// kNoaaSites reads its NOAA site; a later column reads the IPS bulletin.
void BulletinWindow::refresh() {
    const Bulletins& b = owner_.bulletins();
    for (int s = 1; s <= 8; ++s) {
        const bool noaa = s <= kNoaaSites;
        const auto& sfu = noaa ? b.noaa.sites[s - 1].sfu : b.ips.sfu;
        cells_[s - 1][0]->setText(Q(noaa ? b.noaa.sites[s - 1].name : b.ips.name));
        cells_[s - 1][1]->setText(Q(noaa ? b.noaa.sites[s - 1].time : b.ips.time));
        for (int r = 0; r < 8; ++r) cells_[s - 1][r + 2]->setText(QString::number(sfu[r]));
        const bool ok = noaa ? NoaaSiteSelectable(b.noaa, s) : IpsSiteSelectable(b.ips);
        select_[s - 1]->setEnabled(ok);
        // A site that cannot be chosen is silver and disabled. Otherwise it is red when it is the
        // selected site and sky blue when not.
        Paint(select_[s - 1], !ok ? kSilver : s == selected_ ? "red" : kSkyBlue);
    }
    noaaIssued_->setText(Q(b.noaa.issued));
    // The IPS issue text stays blank until an IPS bulletin with a name has been read.
    ipsIssued_->setText(b.ips.name.empty() ? QString() : Q(IpsIssuedText(b.ips)));
    issueLabel_->setText(QString::number(issue_));
    if (!b.noaa.issued.empty()) setWindowTitle(Q(NoaaCaption(b.noaa)));
}

void BulletinWindow::setIssue(int n) {
    // Keeps the issue between 1 and 50, so 51 becomes 50 and 0 becomes 1. Only the label is
    // updated; nothing is fetched here.
    issue_ = std::clamp(n, 1, 50);
    issueLabel_->setText(QString::number(issue_));
}

void BulletinWindow::stepIssue(bool up) { setIssue(issue_ + (up ? 1 : -1)); }

// The text is kept for lastMessage(), then shown as an information prompt placed dx, dy from its
// usual spot.
void BulletinWindow::tell(const std::string& text, int dx, int dy) {
    lastMessage_ = Q(text);
    Prompt p;
    p.type = PromptType::Information;
    p.text = text;
    p.offsetX = dx;
    p.offsetY = dy;
    owner_.calc().ask(p);
}

// A second download is ignored while the Qt fetcher is busy. The fetch waits in a local event
// loop, so the other buttons can still be clicked during it.
void BulletinWindow::download(BulletinKind kind, const std::string& url) {
    if (owner_.qtFetcher()->busy()) return;
    // Enables the window itself so Cancel can be pressed while DownloadBulletin waits. The Select
    // buttons are disabled during the fetch; refresh() later turns on again only those that can be
    // chosen.
    setEnabled(true);
    for (auto* b : select_) b->setEnabled(false);
    // Starts as a busy bar until a progress signal reports a known total.
    progress_->setRange(0, 0);
    progress_->setVisible(true);
    cancel_->setVisible(true);
    DownloadOutcome out = DownloadBulletin(owner_.fetcher(), kind, url, owner_.folder(), owner_.bulletins());
    progress_->setVisible(false);
    cancel_->setVisible(false);
    // Core messages are shown first, then any problem reading the file just stored, and only after
    // that are the cells filled again.
    for (const auto& m : out.messages) tell(m, 200, 450);
    if (out.read.outcome == ReadOutcome::Malformed) tell(out.read.message, 200, 450);
    refresh();
    // refresh() may have put the NOAA caption in the title, so an IPS download sets the IPS
    // caption afterwards.
    if (kind == BulletinKind::Ips && !owner_.bulletins().ips.name.empty())
        setWindowTitle(Q(IpsCaption(owner_.bulletins().ips)));
}

// Fetches issue 1 and sets the counter back to 1 so the label matches.
void BulletinWindow::updateNoaa() {
    setIssue(1);
    download(BulletinKind::Noaa, NoaaIssueUrl(owner_.noaaBase().toStdString(), 1));
}

// Fetches whatever issue the counter shows; issue 1 is the current one.
void BulletinWindow::getPreviousIssue() {
    download(BulletinKind::Noaa, NoaaIssueUrl(owner_.noaaBase().toStdString(), issue_));
}

void BulletinWindow::updateIps() { download(BulletinKind::Ips, owner_.ipsUrl().toStdString()); }

// The choice is recorded and the cells refreshed first, so the button turns red before SelectSite
// does its work.
void BulletinWindow::selectSite(int site) {
    selected_ = site;
    refresh();
    Calculator& c = owner_.calc();
    SiteSelection s = SelectSite(c, owner_.bulletins(), site, owner_.store());
    setWindowTitle(Q(c.flux.sourceText));
    FluxBrowserWindow* browser = owner_.browser();
    // A negative count leaves the counter as it was. Otherwise it shows the new count as both the
    // record number and the total.
    if (s.count >= 0) browser->setCounter(s.count, s.count);
    browser->showFluxList();
    owner_.chart()->show();
    owner_.chart()->redraw();
    hide();
}

// ================================================================ browser

FluxBrowserWindow::FluxBrowserWindow(FluxWindows& owner, QWidget* parent) : QWidget(parent, Qt::Window), owner_(owner) {
    setObjectName("TIPSForm1");
    setWindowTitle("Solar Flux Site selections");
    auto* outer = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    menu->addAction("Delete Current Record", this, &FluxBrowserWindow::deleteCurrent);
    menu->addAction("General Info", this, &FluxBrowserWindow::generalInfo);
    menu->addAction("      Exit", this, &FluxBrowserWindow::exitToMain);
    outer->setMenuBar(menu);

    auto* top = new QHBoxLayout;
    auto* prev = MakeButton("Previous record");
    auto* nextButton = MakeButton("Next record");
    auto* update = MakeButton("Update sfu", "Fetch the latest bulletins and choose a site");
    auto* stored = MakeButton("Previously stored sfu Data", "Retrieve your previously stored IPS Data.");
    counter_ = Boxed();
    frequency_ = Boxed();
    top->addWidget(prev);
    top->addWidget(nextButton);
    top->addWidget(counter_, 1);
    top->addWidget(frequency_);
    outer->addLayout(top);
    auto* actions = new QHBoxLayout;
    actions->addWidget(update);
    actions->addWidget(stored);
    actions->addStretch(1);
    outer->addLayout(actions);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    // Thirty labels in three columns of ten: label i goes to row i % 10 and column i / 10. For
    // example, i = 23 lands in row 3 of column 2.
    for (int i = 0; i < 30; ++i) {
        auto* p = Boxed();
        p->setMinimumWidth(126);
        list_.push_back(p);
        grid->addWidget(p, i % 10, i / 10);
    }
    outer->addLayout(grid);
    tenSeven_ = Boxed();
    source_ = Boxed();
    time_ = Boxed();
    auto* origin = new QHBoxLayout;
    origin->addWidget(tenSeven_);
    origin->addWidget(source_, 2);
    origin->addWidget(time_, 1);
    outer->addLayout(origin);

    connect(prev, &QPushButton::clicked, this, &FluxBrowserWindow::previous);
    connect(nextButton, &QPushButton::clicked, this, &FluxBrowserWindow::next);
    connect(update, &QPushButton::clicked, this, &FluxBrowserWindow::updateSfu);
    // Reads record n_ from the store again and shows it.
    connect(stored, &QPushButton::clicked, this, [this] { showRecordNumber(n_); });
    adjustSize();
}

// On a show the program asks for, exiting_ is cleared and n_ is set to the number of stored
// records, so the browser starts at the last record. n_ is set from the records even when the read
// reported a problem.
void FluxBrowserWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (e->spontaneous()) return;
    exiting_ = false;
    EnsureStore(owner_.store());
    StoreContents s = ReadStore(owner_.store());
    if (!s.status.ok()) owner_.reportStore(s.status.message);
    n_ = static_cast<int>(s.records.size());
    if (QWidget* m = owner_.mainWindow()) move(m->pos() + QPoint(5, 5));
    frequency_->setText(Q(OperatingFrequencyText(owner_.calc().link.Frequency)));
}

// exitToMain sets exiting_ and does its own recalculation, so that work is skipped here. A plain
// close also closes the chart.
void FluxBrowserWindow::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    if (exiting_) return;
    owner_.chart()->close();
    Recalculate(owner_.calc());
    emit owner_.budgetChanged();
}

void FluxBrowserWindow::setCounter(int n, int count) { counter_->setText(Q(CounterText(n, count))); }

void FluxBrowserWindow::showFluxList() {
    FluxListView v = ShowFluxList(owner_.calc());
    for (std::size_t i = 0; i < list_.size() && i < v.panels.size(); ++i)
        list_[i]->setText(Q(v.panels[i].first) + Q(v.panels[i].second));
    tenSeven_->setText(Q(v.tenSeven));
    source_->setText(Q(v.source));
    time_->setText(Q(v.time));
}

// The store is read again on each call. When the read fails, the problem is reported and n_ stays
// as it was.
void FluxBrowserWindow::showRecordNumber(int n) {
    Calculator& c = owner_.calc();
    EnsureStore(owner_.store());
    RecordRead r = ReadRecord(owner_.store(), n, owner_.nowDays());
    if (!r.status.ok()) {
        owner_.reportStore(r.status.message);
        return;
    }
    // Keeps n between 1 and the record count, or 0 when the store is empty. With 5 records, 0
    // becomes 1 and 9 becomes 5.
    n_ = r.count == 0 ? 0 : std::clamp(n, 1, r.count);
    ShowRecord(c, r.record);
    showFluxList();
    setCounter(n_, r.count);
    frequency_->setText(Q(OperatingFrequencyText(c.link.Frequency)));
    // The redraw ends by emitting budgetChanged, so the main window follows each change of record.
    owner_.chart()->redraw();
}

// Never steps below 1, so at record 1 the same record is shown again.
void FluxBrowserWindow::previous() { showRecordNumber(std::max(n_ - 1, 1)); }

// The store is read to cap the step at the record count. An empty store gives min(n_ + 1, 0) = 0.
void FluxBrowserWindow::next() {
    StoreContents s = ReadStore(owner_.store());
    showRecordNumber(std::min(n_ + 1, static_cast<int>(s.records.size())));
}

void FluxBrowserWindow::updateSfu() {
    showRecordNumber(n_);
    owner_.chart()->show();
    // The bulletin window opens 320 pixels below the browser.
    ShowAt(owner_.bulletin(), pos() + QPoint(0, 320));
}

void FluxBrowserWindow::deleteCurrent() {
    Prompt p;
    p.type = PromptType::Warning;
    p.buttons = PromptButtons::YesNo;
    p.text = "Are you sure you want to delete THIS record? [#" + std::to_string(n_) + "]";
    // Deletes only when the user answers Yes.
    if (owner_.calc().ask(p) != PromptAnswer::Yes) return;
    files::FileStatus s = DeleteRecord(owner_.store(), n_);
    if (!s.ok()) {
        owner_.reportStore(s.message);
        return;
    }
    StoreContents all = ReadStore(owner_.store());
    // After a deletion the browser jumps to the last record. If the store is now empty, that is 0.
    showRecordNumber(static_cast<int>(all.records.size()));
}

void FluxBrowserWindow::generalInfo() {
    Prompt p;
    p.type = PromptType::Information;
    // "\r\r" separates the paragraphs of the prompt text.
    p.text =
        "Set your web browser's cache to check for a newer page on every visit, so each download is fresh.\r\r"
        "A chosen site may be stored in the data base, used as it is without storing, or replaced by another "
        "site at any time.\r\r"
        "The direct Learmonth (IPS) data are updated about every 4 hours during local Sun hours. The NOAA page is "
        "updated about 8 times a day and also carries other sites and previous issues (issue 1 = current).\r\r"
        "Sites showing -1 have no data and cannot be chosen (grey instead of blue).\r\r"
        "The Canadian site normally reports at 1700z, 2000z and 2300z.\r\r"
        "Choose the site that measured closest to the time of your own measurement.";
    owner_.calc().ask(p);
}

// exiting_ is set before close() so closeEvent skips its recalculation, which then runs once at
// the end here.
void FluxBrowserWindow::exitToMain() {
    exiting_ = true;
    close();
    owner_.bulletin()->hide();
    if (QWidget* m = owner_.mainWindow()) {
        m->show();
        m->raise();
        m->activateWindow();
    }
    Recalculate(owner_.calc());
    emit owner_.budgetChanged();
}

// ================================================================ chart

FluxChartWindow::FluxChartWindow(FluxWindows& owner, QWidget* parent) : QWidget(parent, Qt::Window), owner_(owner) {
    setObjectName("TForm13");
    setWindowTitle("SFU");
    chart_ = new QChart;
    chart_->setTitle("Solar Flux versus Frequency");
    chart_->legend()->hide();
    // The frequency axis runs from 100 to 25000 MHz with eight minor ticks per decade. Its labels
    // are hidden because placeMarks draws the band numbers under the band lines.
    x_ = new QLogValueAxis;
    x_->setBase(10);
    x_->setRange(100, 25000);
    x_->setLabelsVisible(false);
    x_->setMinorTickCount(8);
    y_ = new QLogValueAxis;
    y_->setBase(10);
    y_->setRange(10, 600);
    y_->setLabelFormat("%g");
    y_->setTitleText("Solar Flux Unit");
    y_->setMinorTickCount(8);
    chart_->addAxis(x_, Qt::AlignBottom);
    chart_->addAxis(y_, Qt::AlignLeft);
    // Each series is added to the chart before it is attached to the axes, as Qt Charts requires.
    auto add = [&](const QString& name, const QColor& colour, int width) {
        auto* s = new QLineSeries;
        s->setName(name);
        s->setPen(QPen(colour, width));
        chart_->addSeries(s);
        s->attachAxis(x_);
        s->attachAxis(y_);
        return s;
    };
    // Each band gets a grey vertical line from 10 to 450 sfu, plus a number and a value text item.
    // placeMarks positions those items.
    for (int mhz : kChartBandMHz) {
        bandLines_.push_back(add(QString::number(mhz), QColor(Qt::gray), 1));
        bandLines_.back()->append({{double(mhz), 10}, {double(mhz), 450}});
        auto* number = new QGraphicsSimpleTextItem(QString::number(mhz), chart_);
        auto* value = new QGraphicsSimpleTextItem(chart_);
        value->setBrush(QColor(0, 110, 0));
        bandNumbers_.push_back(number);
        bandValues_.push_back(value);
    }
    // A grey reference line at 50 sfu, from 100 to 8000 MHz.
    auto* fifty = add("50", QColor(Qt::gray), 1);
    fifty->append({{100, 50}, {8000, 50}});
    fiftyLabel_ = new QGraphicsSimpleTextItem("50", chart_);
    operating_ = add("operating frequency", QColor(Qt::red), 1);
    quiet_ = add("Quiet Sun", QColor(Qt::blue), 2);
    max_ = add("sfu 184", QColor(Qt::red), 2);
    current_ = add("Current sfu", QColor(0, 160, 0), 2);
    // "@yPoint" shows each point's y value. draw() rounds the values, so these labels show whole
    // sfu.
    current_->setPointLabelsFormat("@yPoint");
    current_->setPointLabelsVisible(true);
    current_->setPointLabelsClipping(true);
    current_->setPointsVisible(true);
    view_ = new QChartView(chart_);
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setMinimumSize(640, 420);
    // The text items sit at fixed scene positions, so they are placed again whenever the plot area
    // moves or changes size.
    connect(chart_, &QChart::plotAreaChanged, this, [this] { placeMarks(); });

    auto* outer = new QVBoxLayout(this);
    auto* captions = new QHBoxLayout;
    auto colourCaption = [](const QString& text, const char* colour) {
        auto* l = Caption(text);
        l->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
        return l;
    };
    captions->addWidget(colourCaption("Max flux Cycle 24 ( sfu 184)", "red"));
    currentCaption_ = colourCaption("Current Flux", "green");
    captions->addWidget(currentCaption_);
    captions->addWidget(colourCaption("Quiet Flux (Theoretical  sfu 71)", "blue"));
    captions->addStretch(1);
    outer->addLayout(captions);
    auto* captions2 = new QHBoxLayout;
    labelsCaption_ = Caption("Labels = Flux at Rx frequencies");
    captions2->addWidget(labelsCaption_);
    captions2->addWidget(Caption("Adjusted  sfu  values."));
    captions2->addStretch(1);
    outer->addLayout(captions2);
    outer->addWidget(view_, 1);
    auto* xTitle = Caption("Frequency in MHz");
    xTitle->setAlignment(Qt::AlignCenter);
    outer->addWidget(xTitle);

    auto* panels = new QGridLayout;
    base_ = Boxed();
    adjusted_ = Boxed();
    offset_ = Boxed();
    derived_ = colourCaption("Derived sfu", "blue");
    derived_->setVisible(false);
    baseSpin_ = new SpinButton("Adjust 10.7cm Solar Flux");
    bandSpin_ = new SpinButton("Adjust the flux at the operating frequency");
    labelsButton_ = MakeButton("Labels visible");
    panels->addWidget(Caption("10.7cm Solar Flux"), 0, 0);
    panels->addWidget(base_, 1, 0);
    panels->addWidget(baseSpin_, 1, 1);
    panels->addWidget(Caption("Adjusted Solar Flux"), 0, 2);
    panels->addWidget(adjusted_, 1, 2);
    panels->addWidget(Caption("Off-set Solar Flux"), 0, 3);
    panels->addWidget(offset_, 1, 3);
    panels->addWidget(bandSpin_, 1, 4);
    panels->addWidget(derived_, 1, 5);
    panels->addWidget(labelsButton_, 1, 6);
    panels->setColumnStretch(2, 1);
    outer->addLayout(panels);

    connect(baseSpin_, &SpinButton::stepped, this, &FluxChartWindow::stepBase);
    connect(bandSpin_, &SpinButton::stepped, this, &FluxChartWindow::stepBand);
    connect(labelsButton_, &QPushButton::clicked, this, &FluxChartWindow::toggleLabels);
    adjustSize();
}

// Marks the chart as open, which bandChanged checks. It then asks the browser to show its current
// record again, and that redraws this chart.
void FluxChartWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (e->spontaneous()) return;
    if (QWidget* m = owner_.mainWindow()) move(m->pos() + QPoint(425, 5));
    owner_.setChartOpen(true);
    owner_.browser()->showRecordNumber(owner_.browser()->current());
}

void FluxChartWindow::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    owner_.setChartOpen(false);
}

// RedrawFluxChart updates the calculator's fields, and draw() then copies them onto the chart and
// panels.
void FluxChartWindow::redraw() {
    RedrawFluxChart(owner_.calc());
    draw();
}

void FluxChartWindow::draw() {
    Calculator& c = owner_.calc();
    base_->setText(Whole(c.link.SolarFlux));
    offset_->setText(Whole(c.link.SolarFluxAtFreq));
    adjusted_->setText(Q(c.flux.adjustedText));
    derived_->setVisible(c.flux.derivedSfu);
    currentCaption_->setText(c.flux.derivedSfu ? "Extrapolated Flux Data" : "Current Flux");
    labelsCaption_->setText(c.flux.derivedSfu ? "Labels = Extrapolated Flux Data" : "Labels = Flux at Rx frequencies");
    QList<QPointF> points;
    for (const auto& p : QuietSunSeries()) points.append({p.mhz, p.sfu});
    quiet_->replace(points);
    points.clear();
    for (const auto& p : MaxCycleSeries()) points.append({p.mhz, p.sfu});
    max_->replace(points);
    points.clear();
    // The value marks show whole sfu; a log axis cannot place 0 or less.
    for (const auto& p : CurrentSfuSeries(c)) points.append({p.mhz, std::max(std::round(p.sfu), 0.5)});
    current_->replace(points);
    const double f = c.link.Frequency;
    // The operating frequency is drawn as a vertical line from 10 to 450 sfu. It is hidden when
    // the frequency lies outside the x axis range of 100 to 25000 MHz.
    operating_->replace(QList<QPointF>{{f, 10}, {f, 450}});
    operating_->setVisible(f >= 100 && f <= 25000);
    placeMarks();
    // Emitted on every draw, including spin steps, so the main window's budget panels stay
    // current.
    emit owner_.budgetChanged();
}

// Each band point at 10 sfu, the bottom of the y axis, is mapped to scene coordinates. The band
// number goes 5 pixels below it and the value 20 pixels below, each centred by subtracting half
// its width.
void FluxChartWindow::placeMarks() {
    const auto captions = BandMarkCaptions(owner_.calc());
    for (std::size_t i = 0; i < kChartBandMHz.size(); ++i) {
        const QPointF at = chart_->mapToPosition(QPointF(kChartBandMHz[i], 10), bandLines_[i]);
        bandNumbers_[i]->setPos(at.x() - bandNumbers_[i]->boundingRect().width() / 2, at.y() + 5);
        // The new text is set before its width is measured, so the centring uses the new caption.
        bandValues_[i]->setText(Q(captions[i]));
        bandValues_[i]->setPos(at.x() - bandValues_[i]->boundingRect().width() / 2, at.y() + 20);
    }
    const QPointF fifty = chart_->mapToPosition(QPointF(100, 50), bandLines_[0]);
    // The "50" label sits just inside the left edge of the plot, 16 pixels above the 50 sfu line.
    fiftyLabel_->setPos(fifty.x() + 4, fifty.y() - 16);
}

void FluxChartWindow::toggleLabels() {
    // The series itself holds the on/off state, so the button text always follows it. Labels start
    // visible.
    const bool show = !current_->pointLabelsVisible();
    current_->setPointLabelsVisible(show);
    labelsButton_->setText(show ? "Labels visible" : "Labels Hidden");
}

void FluxChartWindow::stepBase(bool up) {
    Calculator& c = owner_.calc();
    StepBaseFlux(c, up);   // redraws, pushing the flux into the budget
    // Drawn again after the step, and the browser list is refreshed too because the base flux
    // appears in it.
    draw();
    owner_.browser()->showFluxList();
}

void FluxChartWindow::stepBand(bool up) {
    Calculator& c = owner_.calc();
    // A band step does not refresh the browser list; only the chart and panels are drawn again.
    StepBandFlux(c, up);
    draw();
}

}  // namespace moonrig::app
