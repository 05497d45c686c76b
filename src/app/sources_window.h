#pragma once
// The source positions window: azimuth and elevation of the Moon, the Sun and
// twelve radio sources from the home station, with the UTC and local date
// and time, refreshed while it is shown. The table's rows come from the core.
#include "astro/ephemeris.h"
#include "link/calculator.h"
#include "ticking_window.h"

class QLabel;
class QTableWidget;

namespace moonrig::app {

class SourcesWindow : public TickingWindow {
    Q_OBJECT
public:
    explicit SourcesWindow(Calculator& calc, QWidget* parent = nullptr);

    // For the tests.
    QTableWidget* table() const { return table_; }
    QLabel* utcPanel() const { return utc_; }
    QLabel* localPanel() const { return local_; }

private:
    void showTime(const astro::UtcTime& now) override;

    Calculator& calc_;
    astro::SunCache cache_;
    QTableWidget* table_ = nullptr;
    QLabel* utc_ = nullptr;
    QLabel* local_ = nullptr;
};

}  // namespace moonrig::app
