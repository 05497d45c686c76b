#include "panel_bindings.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QWidget>

#include "widgets.h"

namespace moonrig::app {

QColor ScreenColour(Colour c) {
    switch (c) {
    case Colour::Red: return QColor(200, 0, 0);
    case Colour::Blue: return QColor(0, 0, 205);
    case Colour::Green: return QColor(0, 128, 0);
    case Colour::Yellow: return QColor(255, 255, 0);
    case Colour::Grey: return QColor(192, 192, 192);
    case Colour::DarkGrey: return QColor(96, 96, 96);
    case Colour::White: return QColor(255, 255, 255);
    case Colour::Black:
    case Colour::Default: break;
    }
    return QColor(0, 0, 0);
}

bool IsBareCaption(const QWidget* w) {
    return w->metaObject() == &QLabel::staticMetaObject || w->metaObject() == &WrappingLabel::staticMetaObject;
}

QColor FaceColour(Colour c) {
    // Black text must stay readable on a face: blue faces are sky blue.
    if (c == Colour::Blue) return QColor(135, 206, 235);
    return ScreenColour(c);
}

void PanelBindings::bind(LinkPanel p, QWidget* w, Paint paint, const QString& staticHint) {
    bindPanel(model_[p], w, paint, staticHint);
}

void PanelBindings::bind(Station s, StationPanel p, QWidget* w, Paint paint, const QString& staticHint) {
    bindPanel(model_.at(s, p), w, paint, staticHint);
}

void PanelBindings::bindPanel(const Panel& p, QWidget* w, Paint paint, const QString& staticHint) {
    Entry e{&p, w, paint, staticHint, w->palette(), Panel{}, false};
    if (reservePlaces_) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        // A caption whose text changes never widens its column of a grid.
        auto* grid = w->parentWidget() ? qobject_cast<QGridLayout*>(w->parentWidget()->layout()) : nullptr;
        if (IsBareCaption(w) && grid && grid->indexOf(w) >= 0) policy.setHorizontalPolicy(QSizePolicy::Ignored);
        w->setSizePolicy(policy);
    }
    if (!staticHint.isEmpty()) w->setToolTip(staticHint);
    entries_.push_back(std::move(e));
}

void PanelBindings::apply() {
    for (Entry& e : entries_)
        if (e.widget) applyEntry(e);
}

void PanelBindings::applyEntry(Entry& e) {
    const Panel& p = *e.panel;
    QWidget* w = e.widget;
    const bool first = !e.applied;
    e.applied = true;
    if (e.paint == Paint::Companion) {
        if (first || p.visible != e.shown.visible) w->setVisible(p.visible);
        e.shown = p;
        return;
    }

    if (first || p.text != e.shown.text) {
        const QString text = QString::fromStdString(p.text);
        if (auto* label = qobject_cast<QLabel*>(w)) {
            label->setText(text);
        } else if (auto* slider = qobject_cast<QSlider*>(w)) {
            const QSignalBlocker quiet(slider);   // the program moves it; no change handler runs
            slider->setValue(text.toInt());
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (!text.isEmpty()) button->setText(text);
        }
    }
    if (first || p.colour != e.shown.colour) {
        QPalette pal = e.basePalette;
        const bool face = p.colour == Colour::Yellow || (e.paint == Paint::Face && p.colour != Colour::Black);
        if (p.colour != Colour::Black && p.colour != Colour::Default) {
            const QColor c = face ? FaceColour(p.colour) : ScreenColour(p.colour);
            if (face) {
                pal.setColor(QPalette::Window, c);
                pal.setColor(QPalette::Base, c);
                pal.setColor(QPalette::Button, c);
            } else {
                pal.setColor(QPalette::WindowText, c);
                pal.setColor(QPalette::Text, c);
                pal.setColor(QPalette::ButtonText, c);
            }
        }
        w->setPalette(pal);
    }
    if (first || p.hint != e.shown.hint)
        w->setToolTip(p.hint.empty() ? e.staticHint : QString::fromStdString(p.hint));
    if (first || p.enabled != e.shown.enabled) w->setEnabled(p.enabled);
    // Visibility last: a panel the model hides stays hidden even when its parent shows.
    // A bare caption with nothing to say is hidden (framed panels keep their box); in the main
    // window its place stays reserved.
    const bool bareCaption = IsBareCaption(w);
    const bool wasShown = e.shown.visible && !(bareCaption && e.shown.text.empty());
    const bool shown = p.visible && !(bareCaption && p.text.empty());
    if (first || shown != wasShown) w->setVisible(shown);
    e.shown = p;
}

}  // namespace moonrig::app
