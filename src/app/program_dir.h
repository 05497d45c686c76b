#pragma once
// Where the program's files live: the per-user data folder (the station,
// home, settings and help files) and the data folder we ship, which seeds it
// on the first start.
#include <QString>

namespace moonrig::app {

// The per-user data folder. It is not created here: the start-up creates and
// seeds it when it is missing.
QString ProgramDirectory();

// The shipped data folder of this build.
QString ShippedDataDirectory();

// The help pages: the program directory's "help" folder, or the shipped one
// when the program directory has none (it was made before the pages existed).
QString HelpDirectory(const QString& programDir, const QString& dataDir);

}  // namespace moonrig::app
