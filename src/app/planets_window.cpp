#include "planets_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "astro/planet_target.h"
#include "widgets.h"

namespace moonrig::app {

using namespace moonrig::astro;

namespace {
const QColor kSilver(0xC0, 0xC0, 0xC0);
}

PlanetWindow::PlanetWindow(Calculator& calc, QWidget* parent) : TickingWindow(1, parent), calc_(calc) {
    setWindowTitle("Planet Path loss and Delay");
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(3);
    auto* top = new QHBoxLayout;
    auto* utc = new ValuePanel;
    auto* local = new ValuePanel;
    auto* frequency = new ValuePanel;
    utc->reserveWidthOf("UTC ...  30 Sept 2026 ... 2359:59");
    local->reserveWidthOf("Local ...  30 Sept 2026 ... 2359:59");
    frequency->reserveWidthOf("10368 MHz");
    utc_ = utc;
    local_ = local;
    frequency_ = frequency;
    top->addWidget(utc_);
    top->addWidget(local_);
    top->addWidget(frequency_);
    v->addLayout(top);
    table_ = new QTableWidget(kPlanetRows, 6);
    table_->setHorizontalHeaderLabels({"Planet", "Azimuth", "Elevation", "Dist kms", "Return Loss", "Echo Delay"});
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setFocusPolicy(Qt::NoFocus);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int widths[] = {80, 70, 70, 100, 84, 160};
    int total = 4;
    for (int c = 0; c < 6; ++c) table_->setColumnWidth(c, widths[c]), total += widths[c];
    for (int r = 0; r < kPlanetRows; ++r) {
        table_->setItem(r, 0, new QTableWidgetItem(PlanetName(static_cast<Planet>(r))));
        for (int c = 1; c < 6; ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment((c == 5 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
            table_->setItem(r, c, item);
        }
        table_->setRowHeight(r, 20);
    }
    table_->setFixedSize(total, table_->horizontalHeader()->sizeHint().height() + kPlanetRows * 20 + 4);
    table_->setCursor(Qt::PointingHandCursor);
    connect(table_, &QTableWidget::cellClicked, this, [this](int row, int) { selectPlanet(row + 1); });
    v->addWidget(table_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Caption("Click on a Planet to select"));
    bottom->addStretch(1);
    moon_ = MakeButton("Moon", "Return to Moon settings");
    connect(moon_, &QPushButton::clicked, this, &PlanetWindow::selectMoon);
    bottom->addWidget(moon_);
    v->addLayout(bottom);
}

void PlanetWindow::showEvent(QShowEvent* e) {
    // Activation: this window's frequency is the band's, in whole MHz.
    frequencyMHz_ = std::max(1.0, std::round(static_cast<double>(calc_.link.Frequency)));
    frequency_->setText(QString::number(frequencyMHz_, 'f', 0) + " MHz");
    TickingWindow::showEvent(e);
}

void PlanetWindow::showTime(const UtcTime& now) {
    const HomeData& h = calc_.home;
    const DateTime local = HomeLocalTime(now, static_cast<double>(h.HomeUtcOffset), clock().DaylightSavingInForce());
    utc_->setText(QString::fromStdString(PlanetWindowTimeText("UTC", now)));
    local_->setText(QString::fromStdString(PlanetWindowTimeText("Local", local)));
    rows_ = PlanetTable(now, static_cast<double>(h.HomeLat), static_cast<double>(h.HomeLon), frequencyMHz_);
    for (int r = 0; r < kPlanetRows; ++r) {
        const PlanetRowResult& p = rows_[r];
        const std::string texts[5] = {p.AzimuthText(), p.ElevationText(), p.DistanceText(), p.ReturnLossText(),
                                      p.EchoDelayText()};
        // Silver while the planet is below the horizon, white again when it rises.
        const QBrush back = p.belowHorizon ? QBrush(kSilver) : QBrush(Qt::white);
        for (int c = 1; c < 6; ++c) {
            QTableWidgetItem* item = table_->item(r, c);
            item->setText(QString::fromStdString(texts[c - 1]));
            item->setBackground(back);
            item->setForeground(Qt::black);
        }
    }
}

void PlanetWindow::selectPlanet(int row) {
    if (row < 1 || row > kPlanetRows) return;
    refresh(true);
    stopTimer();
    SelectPlanetTarget(calc_, rows_[static_cast<std::size_t>(row - 1)]);
    emit targetChanged();
    close();
}

void PlanetWindow::selectMoon() {
    stopTimer();
    SelectMoonTarget(calc_);
    emit targetChanged();
    close();
}

}  // namespace moonrig::app
