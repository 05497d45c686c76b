#include "sources_window.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "astro/sources.h"
#include "widgets.h"

namespace moonrig::app {

using namespace moonrig::astro;

namespace {
const QColor kSilver(0xC0, 0xC0, 0xC0);
QColor FromBgr(BgrColour c) { return QColor::fromRgb(RgbOf(c)); }
}  // namespace

SourcesWindow::SourcesWindow(Calculator& calc, QWidget* parent) : TickingWindow(1, parent), calc_(calc) {
    setWindowTitle("Source Positions");
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(3);
    auto* utc = new ValuePanel;
    utc->reserveWidthOf("UTC ... Wed 30 September 2026 ... 2359:59");
    utc_ = utc;
    local_ = new ValuePanel;
    v->addWidget(utc_);
    v->addWidget(local_);
    table_ = new QTableWidget(kTableSourceRows, 3);
    table_->setHorizontalHeaderLabels({"Source", "Azimuth", "Elevation"});
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setFocusPolicy(Qt::NoFocus);
    const int widths[] = {101, 74, 106};
    for (int c = 0; c < 3; ++c) table_->setColumnWidth(c, widths[c]);
    int r = 0;
    for (const TableSource& s : TableSources()) {
        auto* name = new QTableWidgetItem(s.name);
        name->setBackground(FromBgr(s.shade));
        name->setForeground(Qt::black);
        table_->setItem(r, 0, name);
        for (int c = 1; c < 3; ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(r, c, item);
        }
        table_->setRowHeight(r, 20);
        ++r;
    }
    table_->setFixedSize(101 + 74 + 106 + 4, table_->horizontalHeader()->sizeHint().height() + kTableSourceRows * 20 + 4);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->addWidget(table_);
    auto* close = MakeButton("&Close [Esc]");
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    v->addWidget(close, 0, Qt::AlignRight);
}

void SourcesWindow::showTime(const UtcTime& now) {
    const HomeData& h = calc_.home;
    const DateTime local = HomeLocalTime(now, static_cast<double>(h.HomeUtcOffset), clock().DaylightSavingInForce());
    utc_->setText(QString::fromStdString(SourceWindowTimeText("UTC ... ", now)));
    local_->setText(QString::fromStdString(SourceWindowTimeText("Local .. ", local)));
    const Observer home{static_cast<double>(h.HomeLat), static_cast<double>(h.HomeLon), static_cast<double>(h.HomeHeight)};
    const auto rows = SourcePositionRows(home, now, static_cast<double>(calc_.link.Frequency), cache_);
    for (int r = 0; r < kTableSourceRows; ++r) {
        // Cells are silver while the source is below the horizon and white again when it rises.
        const QBrush back = rows[r].belowHorizon ? QBrush(kSilver) : QBrush(Qt::white);
        const std::string texts[2] = {rows[r].AzimuthText(), rows[r].ElevationText()};
        for (int c = 1; c < 3; ++c) {
            QTableWidgetItem* item = table_->item(r, c);
            item->setText(QString::fromStdString(texts[c - 1]));
            item->setBackground(back);
        }
    }
}

}  // namespace moonrig::app
