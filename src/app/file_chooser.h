#pragma once
// The open and save dialogs of the station data files. The program shows
// real dialogs; tests name the file they want.
#include <QString>
#include <optional>

class QWidget;

namespace moonrig::app {

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The station file to load; nothing when the dialog is cancelled.
    virtual std::optional<QString> openStationFile(QWidget* parent, const QString& folder) = 0;
    // The station file to save to (asks before replacing one); nothing when cancelled.
    virtual std::optional<QString> saveStationFile(QWidget* parent, const QString& folder,
                                                   const QString& suggestedName) = 0;
};

// QFileDialog with the filter "Data|*.cal" and the extension "cal".
class DialogFileChooser : public FileChooser {
public:
    std::optional<QString> openStationFile(QWidget* parent, const QString& folder) override;
    std::optional<QString> saveStationFile(QWidget* parent, const QString& folder,
                                           const QString& suggestedName) override;
};

}  // namespace moonrig::app
