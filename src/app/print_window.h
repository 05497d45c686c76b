#pragma once
// Printing an image of a window, scaled to the page with its proportions kept.
class QPrinter;
class QWidget;

namespace moonrig::app {

// Returns false when the printer could not be started.
bool PrintWindowImage(QWidget& window, QPrinter& printer);

// The printer set-up dialog, then the image of the window.
void PrintWithDialog(QWidget& window);

}  // namespace moonrig::app
