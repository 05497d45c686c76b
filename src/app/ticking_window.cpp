/*
 * Keeps a clock-following window current: showing it forces a draw and starts the timer, each tick
 * redraws only when the whole-second time differs from the last one drawn, and a hide that the
 * window system did not cause stops the timer and emits closed.
 */
#include "ticking_window.h"

#include <QKeyEvent>
#include <QTimer>
#include <cmath>

namespace moonrig::app {

TickingWindow::TickingWindow(int intervalMs, QWidget* parent) : QWidget(parent, Qt::Window) {
    timer_ = new QTimer(this);
    timer_->setInterval(intervalMs);
    connect(timer_, &QTimer::timeout, this, &TickingWindow::tick);
}

void TickingWindow::refresh(bool force) {
    astro::UtcTime now = clock_->NowUtc();
    // Dropping the fraction makes any two readings within the same second compare equal, so the
    // early return below skips them.
    now.second = std::floor(now.second);
    // Everything shown changes with the displayed second at most.
    if (!force && now == last_) return;
    last_ = now;
    showTime(now);
}

void TickingWindow::stopTimer() { timer_->stop(); }

void TickingWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    refresh(true);
    timer_->start();
}

void TickingWindow::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // A spontaneous hide comes from the window system, such as minimising, so the timer keeps
    // running and closed is not sent.
    if (e->spontaneous()) return;
    timer_->stop();
    emit closed();
}

void TickingWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) close();
    else QWidget::keyPressEvent(e);
}

}  // namespace moonrig::app
