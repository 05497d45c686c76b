#pragma once
// Copies the display model onto widgets: text, colour, visibility, enabled
// state and hint of every bound panel. The windows compute nothing; after each
// operation the main window calls apply() and every panel agrees with the core.
#include <QColor>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <vector>

#include "view/display.h"

class QWidget;

namespace moonrig::app {

// What a panel's colour paints: the text (results, captions) or the face
// (indicators, buttons). The coarse-step yellow always paints the face.
// Companions (a value's caption, its spin button) only come and go with it.
enum class Paint { Text, Face, Companion };

class PanelBindings {
public:
    explicit PanelBindings(const DisplayModel& model) : model_(model) {}

    // `staticHint` is the widget's fixed hint, shown while the model gives none.
    void bind(LinkPanel p, QWidget* w, Paint paint = Paint::Text, const QString& staticHint = {});
    void bind(Station s, StationPanel p, QWidget* w, Paint paint = Paint::Text, const QString& staticHint = {});

    // From now on, a bound widget the model hides keeps its place in the
    // layout (the main window: nothing moves when a panel comes or goes).
    void reservePlaces(bool on) { reservePlaces_ = on; }

    // Copies what changed since the last call onto the widgets.
    void apply();
    int size() const { return static_cast<int>(entries_.size()); }
    // Each bound widget with its panel and how it is bound (tests compare them).
    template <class F>
    void forEach(F f) const {
        for (const Entry& e : entries_)
            if (e.widget) f(*e.panel, e.widget.data(), e.paint);
    }

private:
    struct Entry {
        const Panel* panel;
        QPointer<QWidget> widget;
        Paint paint;
        QString staticHint;
        QPalette basePalette;
        Panel shown;            // what the widget shows now
        bool applied = false;
    };
    void bindPanel(const Panel& p, QWidget* w, Paint paint, const QString& staticHint);
    static void applyEntry(Entry& e);

    const DisplayModel& model_;
    std::vector<Entry> entries_;
    bool reservePlaces_ = false;
};

// The colour a display colour stands for on screen: as text, and as the face
// of a button or an indicator.
QColor ScreenColour(Colour c);
QColor FaceColour(Colour c);

// A caption without a frame: with nothing to say it is hidden (and takes no
// room, unless its place is reserved).
bool IsBareCaption(const QWidget* w);

}  // namespace moonrig::app
