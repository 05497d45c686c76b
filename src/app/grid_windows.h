#pragma once
// The reference yagi grid window and the feed types grid window. Both hand every change to the
// core (ApplyReferenceRow, SelectFeedType) and ask the main window to show the new state.
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <array>

#include "antenna/reference_grid.h"
#include "link/calculator.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace moonrig::app {

class GridTableView;

class ReferenceGridWindow : public QWidget {
    Q_OBJECT
public:
    // `mainWindow` is hidden while this window shows and comes back where this window was.
    ReferenceGridWindow(Calculator& calc, QString programDir, QWidget* mainWindow);

    // Opened from a station's "Select Yagi type from Quarto Data base" panel.
    void openFor(Station s);
    // A click on a band panel (50, 144 or 432).
    void chooseBand(int bandMHz);
    // A click on a grid row.
    void clickRow(int row);

    GridTableView* grid() const { return grid_; }
    int tableBand() const { return tableBand_; }
    int gridRow() const { return gridRow_; }
    QPushButton* bandPanel(int bandMHz) const;
    QWidget* maintenance() const { return maintenance_; }
    QLabel* instruction() const { return instruction_; }
    // The maintenance buttons.
    void readWorkbook(int bandMHz);
    void saveIni(int bandMHz);

signals:
    void mainRecordsChanged();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool loadBand(int bandMHz);
    void applyRow(int row);
    void highlightBand();
    void keyInGrid(QKeyEvent* e);
    void say(const std::string& text, int offsetX = 400, int offsetY = 300);

    Calculator& calc_;
    QString programDir_;
    QPointer<QWidget> main_;
    GridTableView* grid_;
    std::array<QPushButton*, 3> bandPanels_{};
    QLabel* instruction_;
    QWidget* maintenance_;
    QProgressBar* gauge_;
    int tableBand_ = 0;      // the table in the grid: 50, 144, 432 or 0
    int gridRow_ = 3;        // the grid's own remembered row
    bool closing_ = false;
};

class FeedTypesWindow : public QWidget {
    Q_OBJECT
public:
    FeedTypesWindow(Calculator& calc, QString programDir, QStringList linkAddresses, QWidget* mainWindow);

    // Opened from a station's "Feed Type" button.
    void openFor(Station s);
    void clickCell(int column, int row);
    // The space bar: close on a name cell, offer the link on a link cell.
    void spaceBar();

    GridTableView* grid() const { return grid_; }
    int selection() const { return selection_; }
    int linkIndex() const { return linkIndex_; }
    QWidget* maintenance() const { return maintenance_; }
    // The address a link index opens; empty for none. Tests replace the opener.
    QString linkAddress(int linkIndex) const;
    void setLinkOpener(std::function<bool(const QString&)> opener) { opener_ = std::move(opener); }

signals:
    void mainRecordsChanged();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void loadIni();
    void say(const std::string& text);

    Calculator& calc_;
    QString programDir_;
    QStringList links_;
    QPointer<QWidget> main_;
    GridTableView* grid_;
    QWidget* maintenance_;
    Station target_ = Station::A;
    int selection_ = 0;
    int linkIndex_ = 0;
    std::function<bool(const QString&)> opener_;
};

}  // namespace moonrig::app
