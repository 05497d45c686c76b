#pragma once
// The planet window: azimuth, elevation, distance, radar return loss and echo
// delay of the planets Mercury to Neptune, refreshed while shown. A click on a
// planet makes it the echo target of the link budget; "Moon" gives the Moon
// back. The table and the target change come from the core.
#include <array>

#include "astro/planets.h"
#include "link/calculator.h"
#include "ticking_window.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace moonrig::app {

class PlanetWindow : public TickingWindow {
    Q_OBJECT
public:
    explicit PlanetWindow(Calculator& calc, QWidget* parent = nullptr);

    // A planet row (1..7) becomes the echo target; the window closes.
    void selectPlanet(int row);
    // The Moon becomes the echo target again; the window closes.
    void selectMoon();

    // For the tests.
    QTableWidget* table() const { return table_; }
    QPushButton* moonButton() const { return moon_; }
    QLabel* frequencyPanel() const { return frequency_; }

signals:
    // The echo target changed: the two-station window shows the new budget.
    void targetChanged();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void showTime(const astro::UtcTime& now) override;

    Calculator& calc_;
    double frequencyMHz_ = 1296;
    std::array<astro::PlanetRowResult, astro::kPlanetRows> rows_{};
    QTableWidget* table_ = nullptr;
    QLabel* utc_ = nullptr;
    QLabel* local_ = nullptr;
    QLabel* frequency_ = nullptr;
    QPushButton* moon_ = nullptr;
};

}  // namespace moonrig::app
