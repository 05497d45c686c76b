#pragma once
// The panels that float over the main window: the welcome panel, the
// "Hint - Res" options, the engineering view, the version history and the
// "     Load Data as " choice.
#include <array>

#include "panel_bindings.h"
#include "widgets.h"

class QButtonGroup;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace moonrig::app {

class WelcomePanel : public FloatingPanel {
    Q_OBJECT
public:
    explicit WelcomePanel(QWidget* parent);
    QPushButton* startButton() const { return start_; }
signals:
    void helpWanted();
    void startWanted();

private:
    QPushButton* start_ = nullptr;
};

// "Hint - Res": the hint timing and the result resolution.
class OptionsPanel : public FloatingPanel {
    Q_OBJECT
public:
    explicit OptionsPanel(QWidget* parent);
    // Opens with the groups showing the stored choices.
    void open(int hintIndex, int resolution);
    QRadioButton* resolutionItem(int i) const { return resolution_[i]; }
    QRadioButton* hintItem(int i) const { return hints_[i]; }
signals:
    void resolutionChosen(int index);
    void hintsChosen(int index);

private:
    std::array<QRadioButton*, 4> resolution_{};
    std::array<QRadioButton*, 4> hints_{};
    QButtonGroup* resolutionGroup_ = nullptr;
    QButtonGroup* hintGroup_ = nullptr;
};

// "Engineering Debug Control Panel": intermediate values of both stations.
class EngineeringPanel : public FloatingPanel {
    Q_OBJECT
public:
    EngineeringPanel(PanelBindings& bindings, QWidget* parent);
    void toggleInFront();   // shown: hide and send back; hidden: show in front
};

// The version history text; a click on it hides it.
class VersionHistory : public FloatingPanel {
    Q_OBJECT
public:
    explicit VersionHistory(QWidget* parent);
    void toggleWith(const QString& text);
    QString text() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* text_ = nullptr;
};

// "     Load Data as ": which station a loaded file goes to.
class LoadDataPanel : public FloatingPanel {
    Q_OBJECT
public:
    explicit LoadDataPanel(QWidget* parent);
signals:
    void loadWanted(int mode);   // 0 "Home Stn", 1 "Dx Station", 2 "Combined"
};

}  // namespace moonrig::app
