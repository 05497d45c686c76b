// The main window holds still: whatever band, panel, prompt or text is
// shown, the window keeps its size and every control its place on the
// screen, and no text is cut off.
#include <QApplication>
#include <QCheckBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <map>

#include "app_fixture.h"
#include "band_selector.h"
#include "catalogue_list.h"
#include "link/bands.h"
#include "measurement_record.h"
#include "overlays.h"
#include "path_panel.h"
#include "station_block.h"
#include "widgets.h"

using namespace moonrig;
using namespace moonrig::app;
using moonrig::testing::WindowUnderTest;

namespace {

// A plain left click at the widget's centre, which is where QTest clicks when no position is
// given.
void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

// Settling runs three rounds. Each round first delivers the pending LayoutRequest events to every
// receiver, then processes everything else. Layout requests posted while earlier ones are being
// handled are therefore applied too, before any geometry is read.
void Settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

// Builds a fault label from the object name, or else a button's or label's text. It then adds the
// title of the nearest enclosing group box below the window. For example, an unnamed QPushButton
// with text Metric inside a box titled X gives "QPushButton 'Metric' in 'X'".
QString Describe(const QWidget* w) {
    QString name = w->objectName();
    if (name.isEmpty())
        if (auto* b = qobject_cast<const QAbstractButton*>(w)) name = b->text();
    if (name.isEmpty())
        if (auto* l = qobject_cast<const QLabel*>(w)) name = l->text();
    QString path;
    // The walk stops at the window. Only the first group box met counts, and the path stays empty
    // when there is none.
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (auto* box = qobject_cast<const QGroupBox*>(p)) {
            path = box->title();
            break;
        }
    return QString("%1 '%2' in '%3'").arg(w->metaObject()->className(), name, path);
}

// Formats a rectangle as "x,y wxh". For example, QRect(10, 20, 30, 40) gives "10,20 30x40".
QString Rect(const QRect& r) { return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

// Where the watched controls were the first time each was seen on screen;
// after every step each one on screen must be there again.
class Watch {
public:
    // Only the window's size and position are recorded here. The controls' places are taken later,
    // in check, the first time each one is visible, because a hidden control has no settled place
    // yet.
    explicit Watch(MainWindow& w) : w_(w) {
        for (auto* s : w.findChildren<SpinButton*>()) watched_.push_back(s);
        for (int r = 0; r < kBandRows; ++r) watched_.push_back(w.bands()->row(r));
        for (int i = 0; i < 4; ++i) watched_.push_back(w.bands()->subBandPanel(i));
        watched_.push_back(w.bands()->userFrequencyPanel());
        for (Station s : {Station::A, Station::B}) {
            StationBlock* b = w.station(s);
            for (QWidget* part : {static_cast<QWidget*>(b), static_cast<QWidget*>(b->dishBlock()),
                                  static_cast<QWidget*>(b->yagiBlock()), b->feedDisplay()})
                watched_.push_back(part);
        }
        // Every push button of the window's own layout (the floating panels' buttons float with them).
        for (auto* b : w.findChildren<QPushButton*>())
            if (!InFloatingPanel(b)) watched_.push_back(b);
        // This baseline is taken once, so every later check compares against the window as it was
        // when the Watch was built.
        size_ = w.size();
        pos_ = w.pos();
    }

    // Empty when nothing moved and nothing is cut off.
    QString check(const QString& step) {
        // Pending layout work from the step is applied first, so positions reflect the step's
        // final state rather than an intermediate one.
        Settle();
        QStringList faults;
        if (w_.size() != size_)
            faults << QString("the window is %1x%2, it was %3x%4")
                          .arg(w_.width()).arg(w_.height()).arg(size_.width()).arg(size_.height());
        if (w_.pos() != pos_) faults << "the window moved";
        for (QWidget* c : watched_) {
            // Controls that are hidden, either relative to the window or on screen, are skipped.
            // They neither set nor break a reference place.
            if (!c->isVisibleTo(&w_) || !c->isVisible()) continue;
            // Global coordinates are used so that a move of any ancestor counts, not only a move
            // relative to the parent.
            const QRect at(c->mapToGlobal(QPoint(0, 0)), c->size());
            // emplace inserts only when the widget has no entry yet. The first visible sighting
            // becomes the reference, and every later sighting must match it exactly. For example,
            // a sub-band panel first shown at some band row gets its place stored at that step.
            auto [it, first] = seen_.emplace(c, at);
            if (!first && it->second != at)
                faults << QString("%1 is at %2, it was at %3").arg(Describe(c), Rect(at), Rect(it->second));
        }
        // The two stations line up, block for block.
        StationBlock* a = w_.station(Station::A);
        StationBlock* b = w_.station(Station::B);
        // Only the top edge and the size are compared; the x positions of the two stations are
        // not.
        for (auto [pa, pb] : {std::pair<QWidget*, QWidget*>{a->dishBlock(), b->dishBlock()},
                              {a->yagiBlock(), b->yagiBlock()},
                              {a->spin(Param::TxPower), b->spin(Param::TxPower)},
                              {a->spin(Param::RxBandwidth), b->spin(Param::RxBandwidth)},
                              {a->linEffSpin(), b->linEffSpin()}})
            if (pa->mapToGlobal(QPoint(0, 0)).y() != pb->mapToGlobal(QPoint(0, 0)).y() || pa->size() != pb->size())
                faults << QString("%1 of A and B do not line up").arg(Describe(pa));
        // Cut texts are judged on the current state at every step, not against a first sighting.
        faults << CutTexts();
        if (faults.isEmpty()) return {};
        // At most 60 faults are joined, with "; ..." appended when there were more. For example,
        // 75 faults give the first 60 followed by "; ...".
        return step + ": " + faults.mid(0, 60).join(";\n  ") + (faults.size() > 60 ? QString("; ...") : QString());
    }

private:
    // Any FloatingPanel between the widget and its window excludes it, including the widget itself
    // being one.
    static bool InFloatingPanel(const QWidget* w) {
        for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
            if (qobject_cast<const FloatingPanel*>(p)) return true;
        return false;
    }

    // Every one-line text on screen fits its label or button.
    QStringList CutTexts() const {
        QStringList cut;
        for (QLabel* l : w_.findChildren<QLabel*>()) {
            if (!l->isVisible() || l->text().isEmpty()) continue;
            // A word-wrapped label is judged by height instead: the height it needs at its current
            // width against the height it has.
            if (l->wordWrap()) {
                const int need = l->heightForWidth(l->width());
                if (need > l->height())
                    cut << QString("%1 needs %2 px of height, has %3").arg(Describe(l)).arg(need).arg(l->height());
                continue;
            }
            // Unwrapped labels with several lines are not measured.
            if (l->text().contains('\n')) continue;
            const int need = l->fontMetrics().horizontalAdvance(l->text());
            // The room is the contents width less the margin on both sides and any positive
            // indent. For example, a contents width of 100, a margin of 2 and an indent of -1 give
            // 96, so text needing 97 px is reported.
            const int room = l->contentsRect().width() - 2 * l->margin() - (l->indent() > 0 ? l->indent() : 0);
            if (need > room)
                cut << QString("%1 needs %2 px, has %3").arg(Describe(l)).arg(need).arg(room);
        }
        for (QAbstractButton* b : w_.findChildren<QAbstractButton*>()) {
            if (!b->isVisible() || b->text().isEmpty()) continue;
            QString text = b->text();
            // The '&' characters mark mnemonics and are not drawn as written, so they are removed
            // before measuring.
            text.remove('&');
            const int need = b->fontMetrics().horizontalAdvance(text);
            // Push buttons lose 6 px from their width and all other buttons 18 px. For example, a
            // check box 100 px wide leaves 82 px for its text.
            const int room = qobject_cast<QPushButton*>(b) ? b->width() - 6 : b->width() - 18;
            if (need > room) cut << QString("%1 needs %2 px, has %3").arg(Describe(b)).arg(need).arg(room);
        }
        return cut;
    }

    // The window is held by reference, so it must outlive the Watch, as it does inside the test
    // function.
    MainWindow& w_;
    std::vector<QWidget*> watched_;
    // Holds the first on-screen rectangle of each watched widget, keyed by pointer. It is filled
    // only by check.
    std::map<QWidget*, QRect> seen_;
    QSize size_;
    QPoint pos_;
};

}  // namespace

class LayoutTest : public QObject {
    Q_OBJECT
private slots:
    void theWindowHoldsStill();
};

// Drives the window through bands, panels, prompts and texts, checking after each step that
// nothing moved or was cut. Faults are gathered instead of failing at the first, so a single run
// reports every step that went wrong.
void LayoutTest::theWindowHoldsStill() {
    WindowUnderTest t;
    MainWindow& w = *t.window;
    // The window is made active and waited for, so the clicks that follow reach an active window.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The start button closes the welcome panel, leaving the working layout that the rest of the
    // test watches.
    Click(w.welcome()->startButton());
    Settle();
    // 1032x758 is the default size this test expects after start.
    QCOMPARE(w.size(), QSize(1032, 758));
    // Everything fits the default size without being pressed below its least size.
    const QSize least = w.layout()->totalMinimumSize();
    QVERIFY2(least.width() <= 1032 && least.height() <= 758,
             qPrintable(QString("the window needs at least %1x%2").arg(least.width()).arg(least.height())));
    // The Watch is built only after start has settled, so its baseline size and position are those
    // of the working window.
    Watch watch(w);
    QStringList faults;
    auto step = [&](const QString& name) {
        if (const QString f = watch.check(name); !f.isEmpty()) faults << f;
    };
    step("start");

    BandSelector* bands = w.bands();
    // Clicks each band row and steps through it. For each of the four sub-band panels that belong
    // to that row, it clicks the panel alternativeCount + 1 times, so the row cycles through every
    // alternative and back. For example, row 14 takes four clicks and returns to 2295 MHz.
    auto walkBands = [&](const QString& dishes) {
        for (int r = 0; r < kBandRows; ++r) {
            Click(bands->row(r));
            step(QString("%1, band row %2").arg(dishes).arg(r));
            for (int i = 0; i < 4; ++i) {
                // kSubBandRow gives the row each sub-band panel belongs to, so panels of other
                // rows are skipped.
                if (kSubBandRow[i] != r) continue;
                for (int k = 0; k < BandTable()[r].alternativeCount + 1; ++k) {
                    Click(bands->subBandPanel(i));
                    step(QString("%1, band row %2, alternative %3").arg(dishes).arg(r).arg(k + 1));
                }
            }
        }
    };
    walkBands("solid dishes");

    // The user frequency: the entry opens, a frequency is typed and closed with Return.
    Click(bands->userFrequencyPanel());
    step("user frequency entry open");
    // A frequency with a decimal part is typed while the entry is still open, so the open entry
    // with text is checked before Return closes it.
    QTest::keyClicks(bands->userFrequencyEdit(), "5760.1");
    step("user frequency typed");
    QTest::keyClick(bands->userFrequencyEdit(), Qt::Key_Return);
    step("user frequency entered");

    // 24 GHz: the atmosphere question, its panel, a loss for station A that stays in sight.
    PathPanel* path = w.pathPanel();
    Click(bands->row(10));
    step("24 GHz, atmosphere question");
    Click(path->atmosphereYes());
    step("atmosphere panel");
    // These are the spin buttons inside the path panel once the atmosphere panel is open; the
    // first one is raised.
    const auto atmSpins = path->findChildren<SpinButton*>();
    // Guards the front() call below, which needs at least one spin button.
    QVERIFY(!atmSpins.isEmpty());
    Click(atmSpins.front()->upButton());
    step("station A's atmospheric loss up");
    Click(path->atmosphereClose());
    step("atmosphere panel closed");
    // Returning to a lower band with an atmospheric loss still set checks the leftover state
    // rather than a fresh one.
    Click(bands->row(2));
    step("back to 1296 MHz with an atmospheric loss");

    // The narrow-beam panel.
    Click(path->narrowBeamButton());
    // The panel must really be open, or the step below would check the closed layout twice.
    QVERIFY(path->narrowBeamPanel()->isVisible());
    step("narrow-beam panel");
    // A narrow-beam box is ticked before closing, so the closed state carries a change.
    Click(path->narrowBeamBox(0));
    Click(path->narrowBeamClose());
    step("narrow-beam panel closed");

    // The x 10 multiplier and the Moon-noise switch.
    Click(path->multiplierButton());
    step("x 10 on");
    // The second click turns the multiplier off again, so later steps run without it.
    Click(path->multiplierButton());

    // Both Feed Type Displays.
    for (Station s : {Station::A, Station::B}) Click(w.station(s)->feedDisplayButton());
    step("both Feed Type Displays");
    // Each button is clicked a second time to close the display it opened.
    for (Station s : {Station::A, Station::B}) Click(w.station(s)->feedDisplayButton());
    step("Feed Type Displays closed");

    // The measurement record.
    Click(w.notePadButton());
    QVERIFY(w.record()->isVisible());
    step("measurement record");
    // The second click on the note pad button closes the record again.
    Click(w.notePadButton());

    // Mesh dishes, at every band again (10.368 GHz brings the longest mesh texts).
    for (Station s : {Station::A, Station::B}) {
        // In each station's dish block, every push button whose text starts with "Select" is
        // clicked before the bands are walked again.
        for (auto* b : w.station(s)->dishBlock()->findChildren<QPushButton*>())
            if (b->text().startsWith("Select")) Click(b);
    }
    walkBands("mesh dishes");

    // Both stations on yagis, the catalogue list and a pick for each.
    for (Station s : {Station::A, Station::B}) {
        StationBlock* b = w.station(s);
        // Each station is moved to a yagi before its catalogue button is clicked, because the list
        // opens only for a yagi.
        Click(b->yagiArrow());
        step(QString("station %1 on a yagi").arg(s == Station::A ? 'A' : 'B'));
        Click(b->catalogueButton());
        QVERIFY(w.catalogueList()->isVisible());
        step("catalogue list");
        CatalogueList* list = w.catalogueList();
        // Row 13 is scrolled into view first, because rowRect is given in viewport coordinates and
        // the click must land inside the viewport.
        list->scrollTo(list->model()->index(13, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(13).center());
        step(QString("catalogue pick for station %1").arg(s == Station::A ? 'A' : 'B'));
    }
    walkBands("yagis");
    // Both stations are returned to dishes, so the last step checks the switch back as well.
    for (Station s : {Station::A, Station::B}) Click(w.station(s)->dishArrow());
    step("back to the dishes");

    // Every gathered fault is printed before the single verdict, so one failure message covers all
    // steps.
    for (const QString& f : faults) qWarning().noquote() << f;
    QVERIFY2(faults.isEmpty(), "the window moved or cut off a text (warnings above)");
}

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
