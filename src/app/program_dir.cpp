#include "program_dir.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include "files/shipped_data.h"

namespace moonrig::app {

QString ProgramDirectory() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

QString ShippedDataDirectory() { return QString::fromStdString(moonrig::ShippedDataDirectory().string()); }

QString HelpDirectory(const QString& programDir, const QString& dataDir) {
    const QString own = QDir(programDir).filePath("help");
    if (QFileInfo::exists(QDir(own).filePath("index.html"))) return own;
    return QDir(dataDir).filePath("help");
}

}  // namespace moonrig::app
