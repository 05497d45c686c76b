#pragma once
// The help pages (HTML in the program directory's "help" folder) in a
// browser window, the quick set-up procedure first.
#include <QWidget>

class QTextBrowser;

namespace moonrig::app {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    HelpWindow(const QString& helpFolder, QWidget* parent = nullptr);
    // Shows the contents page (the quick set-up procedure).
    void showContents();
    QTextBrowser* browser() const { return browser_; }
signals:
    void opening();   // about to be shown: the moment to place it

private:
    QString folder_;
    QTextBrowser* browser_ = nullptr;
};

}  // namespace moonrig::app
