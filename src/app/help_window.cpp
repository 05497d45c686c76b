#include "help_window.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace moonrig::app {

namespace {
constexpr const char* kContentsPage = "index.html";
}

HelpWindow::HelpWindow(const QString& helpFolder, QWidget* parent) : QWidget(parent, Qt::Window), folder_(helpFolder) {
    setWindowTitle("Moonrig Help");
    resize(720, 600);
    auto* v = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* contents = new QPushButton("Contents");
    auto* back = new QPushButton("Back");
    auto* close = new QPushButton("&Close [esc]");
    close->setShortcut(Qt::Key_Escape);
    bar->addWidget(contents);
    bar->addWidget(back);
    bar->addStretch(1);
    bar->addWidget(close);
    v->addLayout(bar);
    browser_ = new QTextBrowser;
    browser_->setOpenExternalLinks(true);
    browser_->setSearchPaths({folder_});
    v->addWidget(browser_);
    connect(contents, &QPushButton::clicked, this, &HelpWindow::showContents);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
}

void HelpWindow::showContents() {
    const QString page = QDir(folder_).filePath(kContentsPage);
    if (QFileInfo::exists(page)) {
        browser_->setSource(QUrl::fromLocalFile(page));
    } else {
        browser_->setPlainText("The help pages were not found in " + folder_ + ".");
    }
    if (!isVisible()) emit opening();
    show();
    raise();
    activateWindow();
}

}  // namespace moonrig::app
