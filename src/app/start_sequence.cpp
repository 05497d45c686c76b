#include "start_sequence.h"

#include "files/startup.h"
#include "link/engine.h"

namespace moonrig::app {

void RunCreationSequence(Calculator& c, files::StationFiles& f, const std::filesystem::path& dataDir) {
    // The machine's daylight rule is not part of the start state: it was wired in before.
    const bool daylight = c.moon.DaylightSaving;
    files::StartUp(c, f, dataDir);
    c.moon.DaylightSaving = daylight;
}

void RunShownSequence(Calculator& c) {
    RefreshMoonData(c);
    SetCurrentDistance(c);
    Recalculate(c);
}

}  // namespace moonrig::app
