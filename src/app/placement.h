#pragma once
// Where a window goes on the desktop. Windows are placed by their frame (the
// title bar and borders the user sees), and a frame always lies whole on one
// screen: a placement remembered from another monitor layout, or read from a
// damaged settings file, never puts a window where the user cannot reach it.
#include <QList>
#include <QMargins>
#include <QRect>

#include "files/settings_values.h"

class QWidget;

namespace moonrig::app {

// A frame as wanted: outer top-left and outer size in pixels, wide enough to
// hold any integer a settings file can give without overflow.
struct WantedFrame {
    qint64 left = 0, top = 0, width = 0, height = 0;
};

// The rule, without real screens. `screens` are the available areas of the
// screens, the first the primary one. A frame with no width or height, or
// that overlaps no screen, gives `fallback` instead. The frame goes on the
// screen it overlaps most: shrunk to that screen when larger (never below
// `minimum`, and a frame that cannot fit starts at the screen's corner), then
// moved just far enough to lie whole on it. With no screens the frame is
// taken as it stands.
QRect HoldToScreens(const WantedFrame& wanted, const QList<QRect>& screens, const QRect& fallback,
                    QSize minimum = {});

// The available areas of the screens the application sees, primary first.
QList<QRect> ScreenAreas();

// The width of the frame around a window's inner area; before the window
// system has framed it, what it will most likely be (the margins of any
// framed window of the program), else none.
QMargins FrameMargins(const QWidget* window);

// Moves a top-level window so that its frame starts at `frameTopLeft`, held
// to the screens; a window larger than its screen is shrunk to it (never
// below its minimum size). When the frame is off every screen the window goes
// to `fallbackTopLeft` instead.
void PlaceWindow(QWidget* window, QPoint frameTopLeft, QPoint fallbackTopLeft = {10, 10});

// The main window's placement from the settings file (left and top of the
// frame, width and height of the inner area) held to the screens, as the
// frame rectangle to give the window. `margins` is the window's frame.
QRect HoldPlacementToScreens(const WindowPlacement& p, const QMargins& margins, const QList<QRect>& screens);

}  // namespace moonrig::app
