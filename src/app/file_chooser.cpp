#include "file_chooser.h"

#include <QDir>
#include <QFileDialog>

namespace moonrig::app {

namespace {
constexpr const char* kFilter = "Data (*.cal)";

std::optional<QString> Run(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
}
}  // namespace

std::optional<QString> DialogFileChooser::openStationFile(QWidget* parent, const QString& folder) {
    QFileDialog dialog(parent, "Load a Station Data File", folder, kFilter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return Run(dialog);
}

std::optional<QString> DialogFileChooser::saveStationFile(QWidget* parent, const QString& folder,
                                                          const QString& suggestedName) {
    QFileDialog dialog(parent, "Save a Station Data File", folder, kFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("cal");
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);   // asks before replacing a file
    if (!suggestedName.isEmpty()) dialog.selectFile(QDir(folder).filePath(suggestedName));
    return Run(dialog);
}

}  // namespace moonrig::app
