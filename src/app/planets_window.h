#pragma once
// The planet window: azimuth, elevation, distance, radar return loss and echo
// delay of the planets Mercury to Neptune, refreshed while shown. A click on a
// planet makes it the echo target of the link budget; "Moon" gives the Moon
// back. The table and the target change come from the core.
#include <QWidget>
#include <array>

#include "astro/clock.h"
#include "astro/planets.h"
#include "link/calculator.h"

class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;

namespace moonrig::app {

class PlanetWindow : public QWidget {
    Q_OBJECT
public:
    explicit PlanetWindow(Calculator& calc, QWidget* parent = nullptr);
    void setClock(const astro::Clock* clock) { clock_ = clock ? clock : &systemClock_; }

    // A planet row (1..7) becomes the echo target; the window closes.
    void selectPlanet(int row);
    // The Moon becomes the echo target again; the window closes.
    void selectMoon();

    // For the tests.
    QTableWidget* table() const { return table_; }
    QPushButton* moonButton() const { return moon_; }
    QLabel* frequencyPanel() const { return frequency_; }
    void tick();

signals:
    void closed();
    // The echo target changed: the two-station window shows the new budget.
    void targetChanged();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void refresh(bool force);

    Calculator& calc_;
    astro::SystemClock systemClock_;
    const astro::Clock* clock_ = &systemClock_;
    double frequencyMHz_ = 1296;
    astro::UtcTime last_{};
    std::array<astro::PlanetRowResult, astro::kPlanetRows> rows_{};
    QTableWidget* table_ = nullptr;
    QLabel* utc_ = nullptr;
    QLabel* local_ = nullptr;
    QLabel* frequency_ = nullptr;
    QPushButton* moon_ = nullptr;
    QTimer* timer_ = nullptr;
};

}  // namespace moonrig::app
