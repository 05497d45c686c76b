#pragma once
// A calculator with a fixed clock and a fixed Moon, so that a window and a
// calculator driven directly start from the same state, and helpers that
// compare what the window shows with what the core says.
#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "link/calculator.h"
#include "file_chooser.h"
#include "main_window.h"
#include "moonwin/dx_now.h"
#include "moonwin_settings.h"
#include "program_dir.h"
#include "start_sequence.h"
#include "view/prompts.h"

namespace moonrig::testing {

inline void UseFixedSky(Calculator& c) {
    c.clockUtc = [] { return CivilTime{2024, 3, 15, 21, 30, 0}; };
    c.moonEphemeris = [](const CivilTime&, double) {
        MoonReading m;
        m.distanceKm = 371234;
        m.illuminationPct = 42.5;
        m.phase = 0.23;
        m.quarterName = "First";
        m.declinationDeg = 12.34;
        m.angularDiameterDeg = 0.5364;
        return m;
    };
}

// The window under test with its own calculator and scripted prompter, and a
// reference calculator taken through the same start. Each starts in a
// program directory of its own that does not exist yet (a first start).
struct WindowUnderTest {
    QTemporaryDir dir;
    Calculator calc;
    ScriptedPrompter prompter;
    std::unique_ptr<app::MainWindow> window;
    Calculator reference;
    ScriptedPrompter referencePrompter;
    files::StationFiles referenceFiles;

    WindowUnderTest() {
        UseFixedSky(calc);
        calc.prompter = &prompter;
        window = std::make_unique<app::MainWindow>(calc, dir.filePath("program"));
        window->show();
        UseFixedSky(reference);
        reference.prompter = &referencePrompter;
        referenceFiles.programDir = QDir(dir.filePath("reference")).filesystemAbsolutePath();
        app::RunCreationSequence(reference, referenceFiles, QDir(app::ShippedDataDirectory()).filesystemAbsolutePath());
        app::RunShownSequence(reference);
        // The Dx place the window takes from its (new) settings file: the default one.
        const app::MoonwinValues dx;
        moonwin::SetDxPlace(reference, dx.dxLatDeg, dx.dxLonDeg, dx.dxHeightM);
        // What the start-up said (a first start has no last-file pointer) is not the test's business.
        prompter.shown.clear();
    }
};

// Names the files the open and save dialogs would.
struct ScriptedFiles : app::FileChooser {
    QString open, save;
    std::optional<QString> openStationFile(QWidget*, const QString&) override {
        return open.isEmpty() ? std::nullopt : std::optional<QString>(open);
    }
    std::optional<QString> saveStationFile(QWidget*, const QString&, const QString&) override {
        return save.isEmpty() ? std::nullopt : std::optional<QString>(save);
    }
};

inline QString PanelId(int station, int panel) {
    return station < 0 ? QString(panelName(static_cast<LinkPanel>(panel)))
                       : QString(station == 0 ? "A." : "B.") + panelName(static_cast<StationPanel>(panel));
}

// Every panel of the two models, compared; the first difference is reported.
inline QString FirstDifference(const DisplayModel& got, const DisplayModel& want) {
    auto differs = [](const Panel& a, const Panel& b) {
        return a.text != b.text || a.colour != b.colour || a.visible != b.visible || a.enabled != b.enabled;
    };
    auto describe = [](const QString& id, const Panel& g, const Panel& w) {
        return QString("%1: got '%2' %3 %4, want '%5' %6 %7")
            .arg(id, QString::fromStdString(g.text), colourName(g.colour), g.visible ? "shown" : "hidden",
                 QString::fromStdString(w.text), colourName(w.colour), w.visible ? "shown" : "hidden");
    };
    for (int i = 0; i < kLinkPanelCount; ++i)
        if (differs(got.link[i], want.link[i])) return describe(PanelId(-1, i), got.link[i], want.link[i]);
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < kStationPanelCount; ++i)
            if (differs(got.station[s][i], want.station[s][i]))
                return describe(PanelId(s, i), got.station[s][i], want.station[s][i]);
    return {};
}

// Every bound widget shows its panel: text, and whether it is hidden.
inline QString FirstWidgetMismatch(app::PanelBindings& bindings) {
    QString mismatch;
    bindings.forEach([&](const Panel& p, QWidget* w, app::Paint paint) {
        if (!mismatch.isEmpty()) return;
        if (paint == app::Paint::Companion) {
            if (w->isHidden() == p.visible)
                mismatch = QString("a companion %1 is %2, its panel %3")
                               .arg(w->metaObject()->className(), w->isHidden() ? "hidden" : "shown",
                                    p.visible ? "shown" : "hidden");
            return;
        }
        const QString want = QString::fromStdString(p.text);
        QString got;
        bool hasText = true;
        if (auto* l = qobject_cast<QLabel*>(w)) got = l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w); b && !want.isEmpty()) got = b->text();
        else hasText = false;
        if (hasText && got != want)
            mismatch = QString("%1 shows '%2', the model says '%3'").arg(w->metaObject()->className(), got, want);
        const bool bareCaption = app::IsBareCaption(w);
        const bool shown = p.visible && !(bareCaption && p.text.empty());
        if (mismatch.isEmpty() && w->isHidden() == shown)
            mismatch = QString("a %1 showing '%2' is %3, the model says %4")
                           .arg(w->metaObject()->className(), want, w->isHidden() ? "hidden" : "shown",
                                shown ? "shown" : "hidden");
    });
    return mismatch;
}

}  // namespace moonrig::testing
