#include "print_window.h"

#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

namespace moonrig::app {

bool PrintWindowImage(QWidget& window, QPrinter& printer) {
    const QPixmap image = window.grab();
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRect page = painter.viewport();
    QSize size = image.size();
    size.scale(page.size(), Qt::KeepAspectRatio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRect(page.topLeft(), size), image);
    return painter.end();
}

void PrintWithDialog(QWidget& window) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, &window);
    dialog.setWindowTitle("Print Display");
    if (dialog.exec() != QDialog::Accepted) return;
    PrintWindowImage(window, printer);
}

}  // namespace moonrig::app
