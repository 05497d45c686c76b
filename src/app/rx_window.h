#pragma once
// The receiver performance calculator window: the receive chain as a picture
// with an input box at each element, the results, the reference comparison,
// the import from the two-station window and the receiver data files. Every
// text, colour and visibility comes from the core's receiver display model;
// this window copies it onto widgets and calls one core operation per control.
#include <QString>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <vector>

#include "link/calculator.h"
#include "receiver/rx_view.h"

class QButtonGroup;
class QComboBox;
class QScrollBar;
class QTabBar;

namespace moonrig::app {

// Where the receiver data files are chosen. The program uses the platform's
// dialogs; tests answer with names of their own. An empty name is a cancel.
class RxFileDialogs {
public:
    virtual ~RxFileDialogs() = default;
    virtual QString openName(QWidget* parent, const QString& folder) = 0;
    virtual QString saveName(QWidget* parent, const QString& folder) = 0;
};

class RxWindow : public QWidget {
    Q_OBJECT
public:
    // `calc` and `prompter` must outlive the window. The window is a top-level
    // window of its own, hidden until shown.
    RxWindow(Calculator& calc, Prompter& prompter, QWidget* parent = nullptr);
    ~RxWindow() override;

    // The two-station window's "Rx Performance" tab: selects this window's
    // "Receiver Performance" tab, reads the receiver data file without a
    // dialog (the current one, else "Default.rec"), imports the home station.
    // The caller then shows the window where it wants it.
    void refreshFromMain();

    // Folder of "Default.rec" and of the dialogs; the working directory
    // unless set.
    void setProgramDir(const QString& folder);
    // Dialogs used instead of the platform's (not owned; null for the platform's).
    void setFileDialogs(RxFileDialogs* dialogs);

    // For the tests.
    const RxView& view() const { return view_; }
    QTabBar* tabs() const { return tabs_; }

signals:
    // The window was hidden by its own controls ("Two Station EME", Exit,
    // Esc, the close box): the two-station window comes back.
    void closed();
    // Something in the two-station window's records changed (the band taken
    // over when a receiver file is saved, the path loss of the default cold
    // sky): its panels need refreshing.
    void mainRecordsChanged();

protected:
    void changeEvent(QEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    struct Binding;
    QWidget* buildAntennaColumn();
    QWidget* buildRelayColumn();
    QWidget* buildCable2Column();
    QWidget* buildLnaColumn();
    QWidget* buildCable1Column();
    QWidget* buildReceiverColumn();
    QWidget* buildResults();
    QWidget* buildControls();

    QWidget* spin(RxBox box, RxInput input, const char* caption);
    QWidget* valueBox(RxBox box, int minWidth = 84);
    QWidget* mark(RxBox box);
    void bind(RxBox box, QWidget* w, bool text, bool face, bool visibility);

    // Runs a core operation, then shows what it left.
    template <class Op>
    void run(Op op);
    void refresh();
    void syncControls();
    void readFile(bool forgetCurrent);
    void saveFile();
    void printWindow();
    std::filesystem::path folderPath() const;

    Calculator& calc_;
    Prompter& prompter_;
    RxView view_;
    RxFileDialogs* dialogs_ = nullptr;
    std::unique_ptr<RxFileDialogs> platformDialogs_;
    QString folder_;
    std::vector<Binding> bindings_;

    QTabBar* tabs_ = nullptr;
    QButtonGroup* bands_ = nullptr;
    QComboBox* coax1_ = nullptr;
    QComboBox* coax2_ = nullptr;
    QComboBox* connector_ = nullptr;
    QScrollBar* lnaAmbient_ = nullptr;
    QScrollBar* resistor_ = nullptr;
    std::vector<QWidget*> pictures_;
    bool returningFromModal_ = false;   // the window lost the focus to a modal box or dialog
};

}  // namespace moonrig::app
