#include "start_sequence.h"

#include "antenna/antenna.h"
#include "link/engine.h"

namespace moonrig::app {

void RunCreationSequence(Calculator& c) {
    // The start state already holds the initial values, the spill and
    // reflectivity settings, Moon noise on, the sources and the mesh models.
    // The machine's daylight rule is not part of it: it was wired in before.
    const bool daylight = c.moon.DaylightSaving;
    InitialiseStartState(c);
    c.moon.DaylightSaving = daylight;
    MoonDistanceSlider(c, c.moon.SliderPosition);
    // The station file named in LastFile.DAT (else Default.cal) and the
    // settings file are read here once their readers land.
    EvaluateMesh(c, Station::A);
    EvaluateMesh(c, Station::B);
    Recalculate(c);
}

void RunShownSequence(Calculator& c) {
    RefreshMoonData(c);
    SetCurrentDistance(c);
    Recalculate(c);
}

}  // namespace moonrig::app
