#pragma once
// The small controls the main window is built from: value panels, spin
// buttons, numeric entry boxes and panels that float over the window.
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

class QPushButton;
class QToolButton;

namespace moonrig::app {

// A captioned value box: a sunken label that can be clicked and double-clicked.
class ValuePanel : public QLabel {
    Q_OBJECT
public:
    explicit ValuePanel(QWidget* parent = nullptr, int minWidth = 0);
    // The width asked for (at least kLeastWidth) and one line of text, whatever
    // the text: layouts never move a neighbour when a value changes. The
    // layouts give each panel the width its longest text needs.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    static constexpr int kLeastWidth = 16;   // pixels
    // Asks for the width of `text` (the longest the panel will show) in the
    // panel's own font, whatever font that turns out to be.
    void reserveWidthOf(const QString& text) { reserve_ = text; updateGeometry(); }
    // Whether a click or a double click does something here. A panel that only
    // shows a value lets its clicks through to the block it sits in.
    bool acts() const;
signals:
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    int minWidth_ = 0;
    QString reserve_;
};

// A push button as narrow as its caption allows (the style's 80-pixel minimum
// would not let the two-station window fit its default size).
QPushButton* MakeButton(const QString& text, const QString& hint = {});

// A plain caption; plain text always (result texts such as "<---- 0.74 K ---->"
// must never be taken for markup).
QLabel* Caption(const QString& text, QWidget* parent = nullptr);

// A caption that wraps its text (warnings and notes of a dozen words in a
// narrow block) in a height of a fixed number of lines, whatever it says: a
// longer or shorter text never moves what is below it. It takes the width
// the layout gives it.
class WrappingLabel : public QLabel {
    Q_OBJECT
public:
    explicit WrappingLabel(int lines = 1, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int lines() const { return lines_; }

private:
    int lines_;
    mutable QFont measuredFont_;
    mutable int measuredHeight_ = 0;
};
QLabel* WrapCaption(const QString& text, int lines = 1, QWidget* parent = nullptr);

// Up and down arrows that step one value. Held arrows repeat; when the control
// has the focus the arrow keys and the mouse wheel step it as well.
class SpinButton : public QWidget {
    Q_OBJECT
public:
    explicit SpinButton(const QString& hint = {}, QWidget* parent = nullptr);
    void stepUp() { emit stepped(true); }
    void stepDown() { emit stepped(false); }
    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }
signals:
    void stepped(bool up);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    QToolButton* up_;
    QToolButton* down_;
    int wheelAngle_ = 0;   // eighths of a degree not yet turned into steps
};

// An entry box for numbers: it takes digits, "." and backspace only (and "-"
// when `signedValues`, for latitudes, longitudes and offsets). Whether the
// text parses is left to whoever reads it (a text that does not parse leaves
// the value unchanged).
class NumericEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NumericEdit(QWidget* parent = nullptr, bool signedValues = false);
};

// Parses what a numeric box holds: digits with at most one decimal point.
bool ParseNumber(const QString& text, double& value);
// The same with an optional leading "-".
bool ParseSignedNumber(const QString& text, double& value);

// A raised panel that floats over the window's content (the welcome panel,
// the measurement record, the option panels). It is not part of any layout:
// it keeps its size and is centred on its parent when shown, unless placed.
class FloatingPanel : public QFrame {
    Q_OBJECT
public:
    explicit FloatingPanel(QWidget* parent);
    // Shows the panel in front, centred on the parent (or at `where`).
    void showInFront();
    void showAt(const QPoint& where);
    void toggle();
signals:
    void backgroundClicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

}  // namespace moonrig::app
