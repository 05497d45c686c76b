#pragma once
// A window whose figures follow the clock (the source positions, the
// planets): drawn when it is shown and then on a timer, but only when the
// displayed second has changed, so an open window costs almost nothing. Esc
// closes it; `closed` tells the two-station window.
#include <QWidget>

#include "astro/clock.h"
#include "astro/time.h"

class QTimer;

namespace moonrig::app {

class TickingWindow : public QWidget {
    Q_OBJECT
public:
    void setClock(const astro::Clock* clock) { clock_ = clock ? clock : &systemClock_; }
    // One timer event (the tests call it).
    void tick() { refresh(false); }

signals:
    void closed();

protected:
    TickingWindow(int intervalMs, QWidget* parent);
    const astro::Clock& clock() const { return *clock_; }
    // Draws the window for `now`, a new displayed second (whole seconds).
    virtual void showTime(const astro::UtcTime& now) = 0;
    // Draws the window now, whatever second was shown last.
    void refresh(bool force);
    void stopTimer();

    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    astro::SystemClock systemClock_;
    const astro::Clock* clock_ = &systemClock_;
    astro::UtcTime last_{};
    QTimer* timer_ = nullptr;
};

}  // namespace moonrig::app
