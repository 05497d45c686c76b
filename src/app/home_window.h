#pragma once
// "Home Data Set Up": where the home station is (decimal degrees, degrees /
// minutes / seconds with hemisphere letters, or the grid locator, each typed
// entry recomputing the other two), its call sign, location, UTC offset and
// height, and the home file that keeps them.
#include <QWidget>
#include <filesystem>

#include "files/home_file.h"
#include "link/calculator.h"

class QLineEdit;
class QPushButton;

namespace moonrig::app {

class NumericEdit;

class HomeDataWindow : public QWidget {
    Q_OBJECT
public:
    // Works on `calc.home`; the home file lives in `folder`. Messages go
    // through the calculator's prompter.
    HomeDataWindow(Calculator& calc, const std::filesystem::path& folder, QWidget* parent);

    // Run each time the main window opens it: the file's values (or a message
    // saying why not), every box refreshed, the focus in the latitude degrees.
    void opened();
    // "Get Home Data" and "Save Home Data".
    void readFile();
    void saveFile();
    // Every box from the home data; `keep` (the box being typed in) is left as typed.
    void refresh(QLineEdit* keep = nullptr);

    // The boxes, for the tests.
    enum Box { LatDecimal, LonDecimal, LatDeg, LatMin, LatSec, LonDeg, LonMin, LonSec,
               CallSign, Location, Utc, Height, Locator, BoxCount };
    QLineEdit* box(Box b) const { return boxes_[b]; }
    QPushButton* latHemisphere() const { return latHemi_; }
    QPushButton* lonHemisphere() const { return lonHemi_; }
    QPushButton* getButton() const { return get_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* closeButton() const { return close_; }

signals:
    // The window closed; `moveBack`: the main window goes back to its corner.
    void closed(bool moveBack);

protected:
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget* buildPosition(bool latitude);
    void decimalTyped(bool latitude);
    void dmsTyped(bool latitude, QLineEdit* typed);
    void locatorTyped();
    void report(const files::FileStatus& status);
    void setBox(QLineEdit* box, const QString& text, QLineEdit* keep);

    Calculator& calc_;
    std::filesystem::path folder_;
    files::HomeFile file_;
    QLineEdit* boxes_[BoxCount] = {};
    QPushButton* latHemi_ = nullptr;
    QPushButton* lonHemi_ = nullptr;
    QPushButton* get_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* close_ = nullptr;
    bool moveBack_ = true;
};

}  // namespace moonrig::app
