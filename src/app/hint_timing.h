#pragma once
// On-screen hints (tooltips) with the timing chosen under "  On Screen Hints":
// the delay before a hint, how long it stays, and whether hints show at all.
#include <QObject>
#include <QPointer>

class QProxyStyle;

namespace moonrig::app {

struct HintTimingRow {
    const char* item;      // the option's caption
    int delayMs;           // before a hint appears
    int shownMs;           // how long it stays; 0: hints are not shown
};
// Rows by hint index 0..3.
const HintTimingRow& HintTimingFor(int index);

class HintTiming : public QObject {
    Q_OBJECT
public:
    // Installs itself on the application (an event filter and a style that
    // carries the delay) and applies index 0.
    explicit HintTiming(QObject* parent = nullptr);
    void apply(int index);
    int index() const { return index_; }
    bool hintsShown() const { return HintTimingFor(index_).shownMs > 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int index_ = 0;
    QPointer<QProxyStyle> style_;
};

}  // namespace moonrig::app
