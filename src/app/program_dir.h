#pragma once
// The program directory: the per-user data folder where the station, home,
// settings and help files live. On the first start it is created and seeded
// with the files we ship.
#include <QString>

namespace moonrig::app {

// The per-user data folder (created when missing).
QString ProgramDirectory();

// Copies every file under `from` that `to` does not have yet, keeping the
// folder structure. Files the user already has are never replaced.
// Returns the number of files copied.
int SeedProgramDirectory(const QString& from, const QString& to);

// The shipped data folder of this build.
QString ShippedDataDirectory();

}  // namespace moonrig::app
