#pragma once
// Modal message boxes for the core's questions and notes, placed at the main
// window's top-left corner plus the offset each prompt carries.
#include <QPointer>
#include <QWidget>
#include <vector>

#include "view/prompts.h"

class QMessageBox;

namespace moonrig::app {

class QtPrompter : public Prompter {
public:
    explicit QtPrompter(QWidget* anchor) : anchor_(anchor) {}
    // Notes (OK only) given before the window is on screen have no corner to
    // sit at; they wait until showDeferred(). Questions are always asked at once.
    PromptAnswer ask(const Prompt& prompt) override;
    void showDeferred();

    // The box for a prompt, placed but not shown (the program execs it; tests inspect it).
    static QMessageBox* makeBox(const Prompt& prompt, QWidget* anchor);

private:
    QPointer<QWidget> anchor_;
    std::vector<Prompt> deferred_;
};

// The core writes line breaks as "\r"; a message box wants "\n".
QString PromptText(const std::string& text);

}  // namespace moonrig::app
