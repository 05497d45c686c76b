#include "placement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "shell_texts.h"

namespace moonrig::app {

namespace {

// The part of `screen` the frame covers, in square pixels (64-bit: a frame
// from a damaged file may reach far beyond any screen).
qint64 Overlap(const WantedFrame& f, const QRect& screen) {
    const qint64 left = std::max<qint64>(f.left, screen.left());
    const qint64 right = std::min<qint64>(f.left + f.width, qint64(screen.left()) + screen.width());
    const qint64 top = std::max<qint64>(f.top, screen.top());
    const qint64 bottom = std::min<qint64>(f.top + f.height, qint64(screen.top()) + screen.height());
    if (right <= left || bottom <= top) return 0;
    return (right - left) * (bottom - top);
}

// One axis: the frame's extent within [start, start + room).
void Fit(qint64 at, qint64 length, int start, int room, int minimum, int& gotAt, int& gotLength) {
    const qint64 len = std::max<qint64>(minimum, std::min<qint64>(length, room));
    gotLength = static_cast<int>(len);
    if (len >= room) {
        gotAt = start;   // the corner (title bar and first controls) stays in reach
        return;
    }
    gotAt = static_cast<int>(std::clamp<qint64>(at, start, qint64(start) + room - len));
}

QRect FitOn(const WantedFrame& f, const QRect& screen, QSize minimum) {
    int x = 0, y = 0, w = 0, h = 0;
    Fit(f.left, f.width, screen.left(), screen.width(), minimum.width(), x, w);
    Fit(f.top, f.height, screen.top(), screen.height(), minimum.height(), y, h);
    return {x, y, w, h};
}

WantedFrame Wanted(const QRect& r) { return {r.left(), r.top(), r.width(), r.height()}; }

}  // namespace

QRect HoldToScreens(const WantedFrame& wanted, const QList<QRect>& screens, const QRect& fallback, QSize minimum) {
    minimum = minimum.expandedTo(QSize(0, 0));
    const bool sized = wanted.width > 0 && wanted.height > 0;
    if (screens.isEmpty()) {
        // Nothing to hold it to: as it stands, if it is a frame at all.
        const bool fits = sized && wanted.left >= INT_MIN / 2 && wanted.left <= INT_MAX / 2 &&
                          wanted.top >= INT_MIN / 2 && wanted.top <= INT_MAX / 2 && wanted.width <= INT_MAX / 2 &&
                          wanted.height <= INT_MAX / 2;
        return fits ? QRect(int(wanted.left), int(wanted.top), int(wanted.width), int(wanted.height)) : fallback;
    }
    const QRect* best = nullptr;
    qint64 bestOverlap = 0;
    if (sized)
        for (const QRect& s : screens)
            if (const qint64 o = Overlap(wanted, s); o > bestOverlap) {
                bestOverlap = o;
                best = &s;
            }
    if (best) return FitOn(wanted, *best, minimum);
    // Off every screen: the default placement, on the screen it falls on (the primary one if none).
    const WantedFrame f = Wanted(fallback);
    const QRect* home = &screens.front();
    for (const QRect& s : screens)
        if (Overlap(f, s) > 0) {
            home = &s;
            break;
        }
    return FitOn(f, *home, minimum);
}

QList<QRect> ScreenAreas() {
    QList<QRect> areas;
    if (QScreen* primary = QGuiApplication::primaryScreen()) areas << primary->availableGeometry();
    for (QScreen* s : QGuiApplication::screens())
        if (s != QGuiApplication::primaryScreen()) areas << s->availableGeometry();
    return areas;
}

QMargins FrameMargins(const QWidget* window) {
    auto margins = [](const QWidget* w) {
        const QRect f = w->frameGeometry(), g = w->geometry();
        return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    };
    const QMargins own = margins(window);
    if (!own.isNull() || window->isVisible()) return own;
    // Not framed yet: the window system frames our windows alike.
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w != window && w->isVisible() && !w->isMinimized())
            if (const QMargins m = margins(w); !m.isNull()) return m;
    return own;
}

void PlaceWindow(QWidget* window, QPoint frameTopLeft, QPoint fallbackTopLeft) {
    if (!window->testAttribute(Qt::WA_Resized)) window->adjustSize();
    const QMargins m = FrameMargins(window);
    const QSize frameSize = window->size().grownBy(m);
    const QSize minimum = window->minimumSize().grownBy(m);
    const QRect frame = HoldToScreens({frameTopLeft.x(), frameTopLeft.y(), frameSize.width(), frameSize.height()},
                                      ScreenAreas(), QRect(fallbackTopLeft, frameSize), minimum);
    if (frame.size() != frameSize) window->resize(frame.size().shrunkBy(m));
    window->move(frame.topLeft());   // a window's position is that of its frame
}

QRect HoldPlacementToScreens(const WindowPlacement& p, const QMargins& margins, const QList<QRect>& screens) {
    const QSize frameDefault = QSize(kDefaultWidth, kDefaultHeight).grownBy(margins);
    const WantedFrame wanted{p.Left, p.Top, qint64(p.Width) + margins.left() + margins.right(),
                             qint64(p.Height) + margins.top() + margins.bottom()};
    return HoldToScreens(wanted, screens, QRect(QPoint(kMinimumEdge, kMinimumEdge), frameDefault), frameDefault);
}

}  // namespace moonrig::app
