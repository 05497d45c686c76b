#pragma once
// The source positions window: azimuth and elevation of the Moon, the Sun and
// twelve radio sources from the home station, with the UTC and local date
// and time, refreshed while it is shown. The table's rows come from the core.
#include <QWidget>

#include "astro/clock.h"
#include "astro/ephemeris.h"
#include "link/calculator.h"

class QLabel;
class QTableWidget;
class QTimer;

namespace moonrig::app {

class SourcesWindow : public QWidget {
    Q_OBJECT
public:
    explicit SourcesWindow(Calculator& calc, QWidget* parent = nullptr);
    void setClock(const astro::Clock* clock) { clock_ = clock ? clock : &systemClock_; }

    // For the tests.
    QTableWidget* table() const { return table_; }
    QLabel* utcPanel() const { return utc_; }
    QLabel* localPanel() const { return local_; }
    void tick();

signals:
    void closed();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void refresh(bool force);

    Calculator& calc_;
    astro::SystemClock systemClock_;
    const astro::Clock* clock_ = &systemClock_;
    astro::SunCache cache_;
    astro::UtcTime last_{};
    QTableWidget* table_ = nullptr;
    QLabel* utc_ = nullptr;
    QLabel* local_ = nullptr;
    QTimer* timer_ = nullptr;
};

}  // namespace moonrig::app
