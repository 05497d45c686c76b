#pragma once
// The application shell's own texts and sizes.

namespace moonrig::app {

inline constexpr const char* kAppTitle = "Orvex Moonrig";
// The build's version: the caption, the version panel, About and the version
// history all show this one.
inline constexpr const char* kVersionText = MOONRIG_VERSION;
inline constexpr const char* kCaptionPrefix = "Orvex Moonrig Ver ";
inline constexpr const char* kVersionPanelPrefix = "Orvex Ver ";
inline constexpr const char* kExitQuestion = "Do you wish to exit now ?";

// The window is never smaller than this when it becomes active.
inline constexpr int kDefaultWidth = 1032;
inline constexpr int kDefaultHeight = 758;
// A window edge at 0 is moved in to this.
inline constexpr int kMinimumEdge = 10;

// Where message boxes go, right of and below the main window's corner.
inline constexpr int kPromptOffsetX = 400, kPromptOffsetY = 300;
inline constexpr int kExitButtonOffsetX = 425, kExitButtonOffsetY = 325;

}  // namespace moonrig::app
