#pragma once
// The yagi catalogue list that floats over the main window while a station
// picks a commercial yagi: one row per catalogue row, each drawn on its own
// background (the group's shade, red for the home station's yagi, green for
// the Dx station's), the label always in black. Any click picks the row and
// closes the list; Return picks the current row, Escape closes it.
#include <QListView>

#include "link/calculator.h"

namespace moonrig::app {

// The background of a list row: the group's shade, or the mark of the
// station whose yagi it is.
QColor CatalogueRowColour(const Calculator& calc, int row);

class CatalogueList : public QListView {
    Q_OBJECT
public:
    CatalogueList(const Calculator& calc, QWidget* parent);
    // Shown in front, scrolled to the row of the station that opened it.
    void open(int rowInView);
    // Where a row is drawn, in the viewport (tests click there).
    QRect rowRect(int row) const;
signals:
    void picked(int row);

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace moonrig::app
