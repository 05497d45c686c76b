#include "hint_timing.h"

#include <QApplication>
#include <QHelpEvent>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QToolTip>
#include <QWidget>
#include <algorithm>

namespace moonrig::app {

namespace {
constexpr HintTimingRow kRows[] = {
    {"8 seconds", 250, 8000},
    {"4 seconds", 250, 4000},
    {"2 seconds", 250, 2000},
    {"Disable Hints", 10000, 0},
};

// The delay before a hint is a style property in Qt.
class HintStyle : public QProxyStyle {
public:
    explicit HintStyle(QStyle* base) : QProxyStyle(base) {}
    int delayMs = 250;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (hint == SH_ToolTip_WakeUpDelay) return delayMs;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};
}  // namespace

const HintTimingRow& HintTimingFor(int index) { return kRows[std::clamp(index, 0, 3)]; }

HintTiming::HintTiming(QObject* parent) : QObject(parent) {
    auto* style = new HintStyle(QStyleFactory::create("Fusion"));
    style_ = style;
    QApplication::setStyle(style);   // the application owns it from here
    qApp->installEventFilter(this);
    // Hints are yellow with a bold black text whatever the timing.
    QPalette pal = QToolTip::palette();
    pal.setColor(QPalette::ToolTipBase, QColor(255, 255, 160));
    pal.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(pal);
    QFont font("Arial", 10, QFont::Bold);
    QToolTip::setFont(font);
    apply(0);
}

void HintTiming::apply(int index) {
    index_ = std::clamp(index, 0, 3);
    if (auto* s = static_cast<HintStyle*>(style_.data())) s->delayMs = HintTimingFor(index_).delayMs;
    if (!hintsShown()) QToolTip::hideText();
}

bool HintTiming::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    if (!hintsShown()) return true;   // swallowed: no hint appears
    const QString text = widget->toolTip();
    if (text.isEmpty()) return false;
    auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), text, widget, {}, HintTimingFor(index_).shownMs);
    return true;
}

}  // namespace moonrig::app
