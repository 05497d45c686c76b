#include "pending_window.h"

#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace moonrig::app {

QString PendingWindow::message(const QString& title) {
    return title + " is not available yet in this version of Moonrig.";
}

PendingWindow::PendingWindow(const QString& title, QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(title);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(24, 20, 24, 16);
    auto* text = new QLabel(message(title) + "\n\nThe two station calculator is fully working; this window "
                                             "arrives with a later version.");
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    v->addWidget(text);
    auto* back = new QPushButton("Return to Two Station EME");
    v->addWidget(back, 0, Qt::AlignRight);
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    resize(420, 150);
}

void PendingWindow::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    if (!e->spontaneous()) emit closed();
}

}  // namespace moonrig::app
