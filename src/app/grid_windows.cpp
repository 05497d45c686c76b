#include "grid_windows.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "antenna/antenna.h"
#include "antenna/feed_table.h"
#include "grid_table.h"

namespace moonrig::app {

namespace {

// The highlighted band panel: the colour value 240378 ($0003AAFA, blue-green-red bytes).
const QColor kBandHighlight(0xFA, 0xAA, 0x03);

void Paint(QWidget* w, const QColor& c) {
    w->setStyleSheet(c.isValid() ? QString("background-color: %1;").arg(c.name()) : QString());
}

QColor FeedColour(FeedKind k) {
    switch (k) {
    case FeedKind::Detailed: return QColor(0xC8, 0xF0, 0xC8);
    case FeedKind::Basic: return QColor(0xFF, 0xF4, 0xB8);
    case FeedKind::Offset: return QColor(0xC8, 0xDC, 0xFF);
    case FeedKind::Linear: return QColor(0xFF, 0xD0, 0xD8);
    case FeedKind::None: break;
    }
    return {};
}

}  // namespace

// ---------------------------------------------------------------- reference yagi grid

ReferenceGridWindow::ReferenceGridWindow(Calculator& calc, QString programDir, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), calc_(calc), programDir_(std::move(programDir)), main_(mainWindow) {
    setWindowTitle("Reference Yagi Antennae");
    setObjectName("TForm10");
    auto* v = new QVBoxLayout(this);
    auto* bands = new QHBoxLayout;
    const char* captions[3] = {"50 MHz Antennae", "144 MHz Antennae", "432  MHz Antennae"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(captions[i]);
        b->setAutoFillBackground(true);
        const int band = kReferenceBands[static_cast<std::size_t>(i)];
        connect(b, &QPushButton::clicked, this, [this, band] { chooseBand(band); });
        bands->addWidget(b);
        bandPanels_[static_cast<std::size_t>(i)] = b;
    }
    auto* test = new QPushButton("Test Display");
    bands->addWidget(test);
    v->addLayout(bands);

    instruction_ = new QLabel("Choose Antennae Range .. highlight Antenna with mouse / roller or Page Up/Page down "
                              "and select Antenna with any key");
    instruction_->installEventFilter(this);
    v->addWidget(instruction_);

    grid_ = new GridTableView;
    grid_->setGrid(GridTable(kReferenceGridColumns, 4, 1, 3));
    v->addWidget(grid_, 1);
    connect(grid_, &GridTableView::cellClicked, this, [this](int, int row) { clickRow(row); });
    connect(grid_, &GridTableView::keyPressed, this, &ReferenceGridWindow::keyInGrid);

    maintenance_ = new QWidget;
    auto* m = new QGridLayout(maintenance_);
    for (int i = 0; i < 3; ++i) {
        const int band = kReferenceBands[static_cast<std::size_t>(i)];
        auto* read = new QPushButton(QString("Read %1 mHz xls").arg(band));
        auto* save = new QPushButton(QString("Save ini %1").arg(band));
        connect(read, &QPushButton::clicked, this, [this, band] { readWorkbook(band); });
        connect(save, &QPushButton::clicked, this, [this, band] { saveIni(band); });
        m->addWidget(read, 0, i);
        m->addWidget(save, 1, i);
    }
    gauge_ = new QProgressBar;
    m->addWidget(gauge_, 2, 0, 1, 3);
    maintenance_->hide();
    v->addWidget(maintenance_);
    connect(test, &QPushButton::clicked, this, [this] { maintenance_->setVisible(!maintenance_->isVisible()); });
    resize(1000, 600);
}

QPushButton* ReferenceGridWindow::bandPanel(int bandMHz) const {
    for (std::size_t i = 0; i < 3; ++i)
        if (kReferenceBands[i] == bandMHz) return bandPanels_[i];
    return nullptr;
}

void ReferenceGridWindow::say(const std::string& text, int offsetX, int offsetY) {
    Prompt p;
    p.type = PromptType::Information;
    p.text = text;
    p.offsetX = offsetX;
    p.offsetY = offsetY;
    calc_.ask(p);
}

void ReferenceGridWindow::openFor(Station s) {
    for (Station t : {Station::A, Station::B}) calc_.st(t).YagiPickTarget = t == s;
    if (main_) {
        move(main_->pos());
        main_->hide();
    }
    show();
    raise();
    const int band = ReferenceBandForFrequency(calc_.link.Frequency);
    if (band) {
        if (!loadBand(band)) return;
        // The station's own remembered row, else the grid's.
        const int remembered = calc_.ReferenceRow[idx(s)];
        if (remembered >= kReferenceFirstRow && remembered < grid_->grid().rows) gridRow_ = remembered;
        grid_->selectCell(0, gridRow_);
        applyRow(gridRow_);
    }
    grid_->setFocus();
}

bool ReferenceGridWindow::loadBand(int bandMHz) {
    const QString path = QDir(programDir_).filePath(ReferenceGridFileName(bandMHz));
    if (const QString e = grid_->loadFile(path); !e.isEmpty()) {
        say(e.toStdString());
        return false;
    }
    grid_->setRowCount(ReferenceGridRowCount(bandMHz));
    tableBand_ = bandMHz;
    ResetRememberedRows(calc_, bandMHz, gridRow_);
    TakeReferenceBand(calc_, bandMHz);
    highlightBand();
    emit mainRecordsChanged();
    return true;
}

void ReferenceGridWindow::chooseBand(int bandMHz) {
    if (!loadBand(bandMHz)) return;
    applyRow(gridRow_);
    grid_->selectCell(0, bandMHz == 50 && gridRow_ > kReferenceFirstRow ? kReferenceFirstRow + 1 : gridRow_);
    grid_->setFocus();
}

void ReferenceGridWindow::clickRow(int row) {
    gridRow_ = row;
    applyRow(row);
}

void ReferenceGridWindow::applyRow(int row) {
    if (!tableBand_) return;
    std::string error;
    const bool applied = ApplyReferenceRow(calc_, grid_->grid(), tableBand_, row,
                                           QDir(programDir_).filePath(ReferenceGridFileName(tableBand_)).toStdString(),
                                           error);
    if (!error.empty()) say(error);
    if (applied) emit mainRecordsChanged();
}

void ReferenceGridWindow::highlightBand() {
    for (int b : kReferenceBands) Paint(bandPanel(b), b == tableBand_ ? kBandHighlight : QColor());
}

void ReferenceGridWindow::keyInGrid(QKeyEvent* e) {
    const int row = grid_->currentRow();
    if (row >= 0) clickRow(row);
    const QString t = e->text();
    const bool typing = e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Comma || e->key() == Qt::Key_Minus ||
                        e->key() == Qt::Key_Period || (!t.isEmpty() && t[0].isLetterOrNumber());
    if (!main_) return;
    if (typing) {
        main_->show();
        main_->raise();
        main_->activateWindow();
    } else {
        hide();
        main_->show();
        main_->raise();
    }
}

void ReferenceGridWindow::readWorkbook(int bandMHz) {
    say("File is being read .. hit OK .. please wait", 50, 200);
    const QString path = QDir(programDir_).filePath(ReferenceWorkbookFileName(bandMHz));
    if (QFileInfo::exists(path)) {
        const QString e = grid_->importWorkbook(path, [this](int done, int total) {
            gauge_->setMaximum(total);
            gauge_->setValue(done);
        });
        if (!e.isEmpty()) {
            say(e.toStdString());
            return;
        }
        tableBand_ = bandMHz;
    } else if (bandMHz == 50) {
        tableBand_ = 50;
    }
}

void ReferenceGridWindow::saveIni(int bandMHz) {
    if (tableBand_ != bandMHz) {
        say("Attempting to save wrong file .. aborting");
        return;
    }
    const QString e = grid_->saveFile(QDir(programDir_).filePath(ReferenceGridFileName(bandMHz)));
    say(e.isEmpty() ? "The Quarto " + std::to_string(bandMHz) + " mHz Data Base File has been updated."
                    : e.toStdString());
}

bool ReferenceGridWindow::eventFilter(QObject* o, QEvent* e) {
    if (o == instruction_ && e->type() == QEvent::MouseButtonDblClick) {
        maintenance_->setVisible(!maintenance_->isVisible());
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void ReferenceGridWindow::closeEvent(QCloseEvent* e) {
    e->accept();
    hide();
    if (main_) {
        main_->move(pos());
        main_->show();
        main_->raise();
    }
}

// ---------------------------------------------------------------- feed types grid

FeedTypesWindow::FeedTypesWindow(Calculator& calc, QString programDir, QStringList linkAddresses,
                                 QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), calc_(calc), programDir_(std::move(programDir)), links_(std::move(linkAddresses)),
      main_(mainWindow), opener_([](const QString& a) { return QDesktopServices::openUrl(QUrl(a)); }) {
    setWindowTitle("Feed Types and Reference Links");
    setObjectName("TForm14");
    auto* v = new QVBoxLayout(this);
    grid_ = new GridTableView;
    grid_->setGrid(GridTable(kFeedGridColumns, kFeedGridRows, 0, 2));
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->gridModel()->setCellColour([](int column, int row) {
        if (column == 0 || column == 4) {
            const int t = column == 0 ? row - 2 : row + 26;
            if (row >= kFeedGridFirstRow && t < kFeedTypeCount) return FeedColour(FeedKindOf(t));
        }
        return QColor();
    });
    grid_->installEventFilter(this);
    v->addWidget(grid_, 1);
    connect(grid_, &GridTableView::cellClicked, this, &FeedTypesWindow::clickCell);
    connect(grid_, &GridTableView::cellDoubleClicked, this, [this] { close(); });

    auto* legend = new QHBoxLayout;
    auto* text = new QLabel("Choose any Feed Type and or the Direct Link by first highlighting<br>the item and then "
                            "use the <b>space bar</b> to select that item.");
    legend->addWidget(text, 1);
    const std::pair<const char*, FeedKind> keys[] = {{"Detailed data known", FeedKind::Detailed},
                                                     {"Basic data known", FeedKind::Basic},
                                                     {"Offset Feed Types", FeedKind::Offset},
                                                     {"Linear Feed Types", FeedKind::Linear}};
    for (const auto& [caption, kind] : keys) {
        auto* k = new QLabel(caption);
        k->setAutoFillBackground(true);
        k->setMargin(3);
        Paint(k, FeedColour(kind));
        legend->addWidget(k);
    }
    auto* close = new QPushButton("&Close [esc]");
    close->setShortcut(Qt::Key_Escape);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    legend->addWidget(close);
    v->addLayout(legend);

    maintenance_ = new QWidget;
    auto* m = new QHBoxLayout(maintenance_);
    auto* xlsx = new QPushButton("Load Feed xlsx");
    auto* ini = new QPushButton("Load Feed ini");
    auto* save = new QPushButton("Save Feed Ini");
    m->addWidget(xlsx);
    m->addWidget(ini);
    m->addWidget(save);
    connect(xlsx, &QPushButton::clicked, this, [this] {
        if (const QString e = grid_->importWorkbook(QDir(programDir_).filePath("FeedTypes.xlsx"), {}); !e.isEmpty())
            say(e.toStdString());
        grid_->setRowCount(kFeedGridRows);
        grid_->selectCell(0, 2);
    });
    connect(ini, &QPushButton::clicked, this, [this] {
        loadIni();
        grid_->selectCell(0, 2);
    });
    connect(save, &QPushButton::clicked, this, [this] {
        if (const QString e = grid_->saveFile(QDir(programDir_).filePath("FeedTypes.ini")); !e.isEmpty())
            say(e.toStdString());
    });
    maintenance_->hide();
    v->addWidget(maintenance_);
    resize(900, 30 * (fontMetrics().height() + 4) + 90);
}

void FeedTypesWindow::say(const std::string& text) {
    Prompt p;
    p.text = text;
    calc_.ask(p);
}

QString FeedTypesWindow::linkAddress(int linkIndex) const {
    const int doc = FeedLinkDocument(linkIndex);
    return doc >= 0 && doc < links_.size() ? links_[doc] : QString();
}

void FeedTypesWindow::loadIni() {
    if (const QString e = grid_->loadFile(QDir(programDir_).filePath("FeedTypes.ini")); !e.isEmpty())
        say(e.toStdString());
    grid_->setRowCount(kFeedGridRows);
    grid_->resizeColumnsToContents();
}

void FeedTypesWindow::openFor(Station s) {
    target_ = s;
    if (main_) move(main_->pos() + QPoint(70, 60));
    show();
    raise();
    loadIni();
    selection_ = calc_.st(s).FeedType;
    const GridCellRef cell = FeedGridCell(selection_);
    grid_->selectCell(cell.column, cell.row);
    grid_->setFocus();
}

void FeedTypesWindow::clickCell(int column, int row) {
    const FeedGridClick c = FeedGridClickAt(column, row, selection_, linkIndex_);
    selection_ = c.feedType;
    linkIndex_ = c.linkIndex;
    if (c.selectColumn != column) grid_->selectCell(c.selectColumn, row);
    SelectFeedType(calc_, target_, selection_);
    emit mainRecordsChanged();
}

void FeedTypesWindow::spaceBar() {
    const int column = grid_->currentColumn();
    if (column == 0 || column == 4) {
        close();
        return;
    }
    if (column != 1 && column != 5) return;
    linkIndex_ = FeedGridClickAt(column, grid_->currentRow(), selection_, linkIndex_).linkIndex;
    Prompt p;
    p.type = PromptType::Confirmation;
    p.buttons = PromptButtons::YesNo;
    p.text = "You have selected to view a Web Site address.\r\rAre you sure you wish to proceed ?\r";
    p.offsetX = 425;
    p.offsetY = 325;
    if (calc_.ask(p) != PromptAnswer::Yes) return;
    const QString address = linkAddress(linkIndex_);
    if (!address.isEmpty() && !opener_(address)) say("No program is set up to open " + address.toStdString());
}

bool FeedTypesWindow::eventFilter(QObject* o, QEvent* e) {
    if (o == grid_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Space) {
        spaceBar();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void FeedTypesWindow::mouseDoubleClickEvent(QMouseEvent*) { maintenance_->setVisible(!maintenance_->isVisible()); }

void FeedTypesWindow::closeEvent(QCloseEvent* e) {
    e->accept();
    hide();
    if (main_) {
        main_->move(pos() - QPoint(70, 60));
        main_->show();
        main_->raise();
    }
}

}  // namespace moonrig::app
