/*
 * Implements the shared controls. Value panels and wrapped captions ask for sizes that ignore the
 * text they hold. Push buttons are kept compact. Spin arrows turn clicks, arrow keys and wheel
 * notches into one stepped signal. Numeric boxes filter keystrokes while their parsers decide what
 * the text is worth. Floating panels are sized and placed by hand over their parent.
 */
#include "widgets.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace moonrig::app {

ValuePanel::ValuePanel(QWidget* parent, int minWidth) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setMargin(0);
    minWidth_ = minWidth;
}

// The size a panel asks for never depends on what it shows, so a new value
// never moves its neighbours: one line of text in the width it was given.
QSize ValuePanel::sizeHint() const {
    const int frame = 2 * (frameWidth() + margin());
    // Example: a reserved text 40 pixels wide with a frame width of 1 and no margin gives 40 + 2 +
    // 0 + 4 = 46; a negative indent (QLabel's default of -1) is clamped to 0 before doubling.
    const int reserved = reserve_.isEmpty() ? 0 : fontMetrics().horizontalAdvance(reserve_) + frame + 2 * std::max(0, indent()) + 4;
    return {std::max({minWidth_, kLeastWidth, reserved}), fontMetrics().height() + frame};
}

QSize ValuePanel::minimumSizeHint() const { return sizeHint(); }

// A panel with neither signal connected counts as display-only, whatever its text.
bool ValuePanel::acts() const {
    return isSignalConnected(QMetaMethod::fromSignal(&ValuePanel::clicked)) ||
           isSignalConnected(QMetaMethod::fromSignal(&ValuePanel::doubleClicked));
}

void ValuePanel::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) emit clicked();
    QLabel::mousePressEvent(e);
    // Accepting the press keeps it from reaching the parent widget, so only display-only panels
    // leave the enclosing block free to take the click.
    if (acts()) e->accept();   // its own action; the block around it is not clicked
}

void ValuePanel::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) emit doubleClicked();
    QLabel::mouseDoubleClickEvent(e);
}

namespace {
constexpr int kButtonHeight = 17;   // pixels
}

QPushButton* MakeButton(const QString& text, const QString& hint) {
    auto* b = new QPushButton(text);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    QString shown = text;
    shown.remove(QLatin1Char('&'));
    // The mnemonic ampersand is not drawn, so "&Save" is measured as "Save", with 14 pixels added
    // for the button's edges.
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(shown) + 14);
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    b->setMaximumHeight(kButtonHeight);   // a row of buttons no taller than a row of values
    if (!hint.isEmpty()) b->setToolTip(hint);
    return b;
}

QLabel* Caption(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// The line count is clamped to at least 1, so the probe text built in sizeHint never repeats a
// negative number of times.
WrappingLabel::WrappingLabel(int lines, QWidget* parent) : QLabel(parent), lines_(std::max(1, lines)) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QSize WrappingLabel::sizeHint() const {
    // The measurement is cached in mutable fields and redone only on first use or after the font
    // changes.
    if (measuredHeight_ == 0 || font() != measuredFont_) {
        // The height a wrapped text of that many lines takes, measured as the label measures it.
        QLabel probe;
        probe.setFont(font());
        probe.setWordWrap(true);
        // For 3 lines the probe holds "X\nX\nX"; the 1000-pixel width keeps it from wrapping
        // beyond its explicit line breaks.
        probe.setText(QString("X\n").repeated(lines_ - 1) + "X");
        measuredFont_ = font();
        measuredHeight_ = probe.heightForWidth(1000);
    }
    const int m = 2 * (frameWidth() + margin());
    // The width asked for is only the frame and margin; with the Ignored horizontal policy the
    // layout decides the real width.
    return {m, measuredHeight_ + m};
}

QSize WrappingLabel::minimumSizeHint() const { return sizeHint(); }

QLabel* WrapCaption(const QString& text, int lines, QWidget* parent) {
    auto* l = new WrappingLabel(lines, parent);
    l->setText(text);
    return l;
}

namespace {
QToolButton* ArrowButton(Qt::ArrowType arrow, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setArrowType(arrow);
    b->setAutoRepeat(true);
    b->setAutoRepeatDelay(400);
    b->setAutoRepeatInterval(120);
    // Two 8-pixel arrows stacked with no spacing fill the 15 by 16 control exactly.
    b->setFixedSize(15, 8);
    b->setFocusPolicy(Qt::NoFocus);
    b->setIconSize(QSize(7, 5));
    return b;
}
}  // namespace

SpinButton::SpinButton(const QString& hint, QWidget* parent) : QWidget(parent) {
    up_ = ArrowButton(Qt::UpArrow, this);
    down_ = ArrowButton(Qt::DownArrow, this);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(up_);
    box->addWidget(down_);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(15, 16);
    if (!hint.isEmpty()) {
        setToolTip(hint);
        up_->setToolTip(hint);
        down_->setToolTip(hint);
    }
    // Taking the focus on a click lets the wheel and arrow keys step the control afterwards, since
    // wheelEvent acts only while focused.
    connect(up_, &QToolButton::clicked, this, [this] {
        setFocus(Qt::MouseFocusReason);
        stepUp();
    });
    connect(down_, &QToolButton::clicked, this, [this] {
        setFocus(Qt::MouseFocusReason);
        stepDown();
    });
}

void SpinButton::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right: stepUp(); break;
    case Qt::Key_Down:
    case Qt::Key_Left: stepDown(); break;
    // Other keys go to QWidget's handling and return before the accept below.
    default: QWidget::keyPressEvent(e); return;
    }
    e->accept();
}

void SpinButton::wheelEvent(QWheelEvent* e) {
    if (!hasFocus()) {
        e->ignore();   // an unfocused control lets the wheel scroll its parent
        return;
    }
    // Partial turns accumulate: three deltas of 40 make one step, while a single delta of 240
    // makes two; any remainder waits for the next event.
    wheelAngle_ += e->angleDelta().y();
    // One notch of a common wheel is 120 eighths of a degree.
    while (wheelAngle_ >= 120) {
        wheelAngle_ -= 120;
        stepUp();
    }
    while (wheelAngle_ <= -120) {
        wheelAngle_ += 120;
        stepDown();
    }
    e->accept();
}

NumericEdit::NumericEdit(QWidget* parent, bool signedValues) : QLineEdit(parent) {
    // Digits and "." only; backspace is an edit, not a character, so it always works.
    const QString allowed = signedValues ? QStringLiteral("[-0-9.]*") : QStringLiteral("[0-9.]*");
    setValidator(new QRegularExpressionValidator(QRegularExpression(allowed), this));
}

bool ParseNumber(const QString& text, double& value) {
    // Any character other than a digit or a dot fails the parse, including spaces, signs and
    // exponent letters.
    int dots = 0, digits = 0;
    for (QChar ch : text) {
        if (ch == u'.') ++dots;
        else if (ch.isDigit()) ++digits;
        else return false;
    }
    // "." alone and "1.2.3" are rejected; ".5" passes and reads as 0.5.
    if (dots > 1 || digits == 0) return false;
    bool ok = false;
    const double v = text.toDouble(&ok);
    // On failure `value` is left as it was, which is how an unparsable box keeps its old value.
    if (!ok) return false;
    value = v;
    return true;
}

bool ParseSignedNumber(const QString& text, double& value) {
    // Only one leading "-" is stripped, so "--1" fails on the second "-" and "-" alone fails for
    // having no digits.
    const bool negative = text.startsWith(u'-');
    double magnitude = 0;
    if (!ParseNumber(negative ? text.mid(1) : text, magnitude)) return false;
    value = negative ? -magnitude : magnitude;
    return true;
}

FloatingPanel::FloatingPanel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
    // The panel starts hidden and appears only through showInFront, showAt or toggle.
    hide();
}

void FloatingPanel::showInFront() {
    // The size is taken from the current content first, so centring uses it: a 200 by 100 panel on
    // an 800 by 600 parent goes to (300, 250).
    adjustSize();
    if (auto* p = parentWidget()) move((p->width() - width()) / 2, (p->height() - height()) / 2);
    show();
    raise();
}

void FloatingPanel::showAt(const QPoint& where) {
    adjustSize();
    // `where` is in the parent's coordinates, as move places a child widget.
    move(where);
    show();
    raise();
}

void FloatingPanel::toggle() {
    if (isVisible()) hide();
    else showInFront();
}

void FloatingPanel::mousePressEvent(QMouseEvent* e) {
    // Clicks on child controls never reach here; only the panel's own background.
    if (e->button() == Qt::LeftButton) emit backgroundClicked();
    QFrame::mousePressEvent(e);
}

}  // namespace moonrig::app
