#pragma once
// The settings file's values: where the main window sits and six reserved
// warning flags that are read and written back unchanged. The app's
// Settings class reads and writes them; the core only holds them.
#include <array>

namespace moonrig {

struct WindowPlacement {
    int Left = 10;      // pixels
    int Top = 10;       // pixels
    int Width = 500;    // pixels
    int Height = 500;   // pixels
};

// The defaults are the values a missing file or a missing key gives.
struct SettingsValues {
    WindowPlacement placement;
    // "warning245", "warning410", "warning610", "warning1415", "warning4995",
    // "warning8800", in this order; nothing in the program sets them.
    std::array<bool, 6> reservedFlags{};
};

// The smallest size the main window takes when it becomes active.
inline constexpr int kMinActiveWidth = 1032;   // pixels
inline constexpr int kMinActiveHeight = 758;   // pixels

// Where the main window goes on every activation: the placement remembered
// at start-up, kept on the screen's edge and never smaller than 1032 x 758.
inline WindowPlacement PlacementOnActivation(WindowPlacement p) {
    if (p.Left == 0) p.Left = 10;
    if (p.Top == 0) p.Top = 10;
    if (p.Width <= kMinActiveWidth) p.Width = kMinActiveWidth;
    if (p.Height <= kMinActiveHeight) p.Height = kMinActiveHeight;
    return p;
}

}  // namespace moonrig
