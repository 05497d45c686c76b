#include "qt_prompter.h"

#include <QMessageBox>
#include <memory>

#include "placement.h"
#include "shell_texts.h"

namespace moonrig::app {

QString PromptText(const std::string& text) {
    QString t = QString::fromStdString(text);
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

QMessageBox* QtPrompter::makeBox(const Prompt& prompt, QWidget* anchor) {
    QMessageBox::Icon icon = QMessageBox::Information;
    if (prompt.type == PromptType::Warning) icon = QMessageBox::Warning;
    else if (prompt.type == PromptType::Confirmation) icon = QMessageBox::Question;
    const auto buttons =
        prompt.buttons == PromptButtons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::StandardButtons(QMessageBox::Ok);
    auto* box = new QMessageBox(icon, kAppTitle, PromptText(prompt.text), buttons, anchor);
    box->setTextFormat(Qt::PlainText);
    if (prompt.buttons == PromptButtons::YesNo)
        box->setDefaultButton(prompt.safeAnswer == PromptAnswer::Yes ? QMessageBox::Yes : QMessageBox::No);
    if (anchor) {
        // The corner of the window frame, as the user sees it.
        const QPoint corner = anchor->window()->frameGeometry().topLeft();
        box->adjustSize();
        PlaceWindow(box, corner + QPoint(prompt.offsetX, prompt.offsetY), corner);
    }
    return box;
}

PromptAnswer QtPrompter::ask(const Prompt& prompt) {
    if (prompt.buttons == PromptButtons::Ok && anchor_ && !anchor_->isVisible()) {
        deferred_.push_back(prompt);
        return PromptAnswer::Ok;
    }
    std::unique_ptr<QMessageBox> box(makeBox(prompt, anchor_));
    const int result = box->exec();
    if (prompt.buttons == PromptButtons::Ok) return PromptAnswer::Ok;
    if (result == QMessageBox::Yes) return PromptAnswer::Yes;
    if (result == QMessageBox::No) return PromptAnswer::No;
    return prompt.safeAnswer;   // closed without an answer
}

}  // namespace moonrig::app

namespace moonrig::app {

void QtPrompter::showDeferred() {
    std::vector<Prompt> waiting;
    waiting.swap(deferred_);
    for (const Prompt& p : waiting) ask(p);
}

}  // namespace moonrig::app
