#pragma once
// The stand-in for a secondary window whose part has not landed yet: a clear
// "not available yet" page with a way back, never a blank window.
#include <QWidget>

class QLabel;

namespace moonrig::app {

class PendingWindow : public QWidget {
    Q_OBJECT
public:
    PendingWindow(const QString& title, QWidget* parent);
    static QString message(const QString& title);
signals:
    void closed();

protected:
    void hideEvent(QHideEvent* e) override;
};

}  // namespace moonrig::app
