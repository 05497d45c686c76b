#pragma once
// The link engine as the window planner asks it: the echo figures of a set-up
// for one Moon distance and one sky temperature.
#include "link/calculator.h"
#include "moonwin/moon_windows.h"

namespace moonrig::moonwin {

// A copy of the calculator is taken now (the planner may run on another
// thread); each call sets the Moon distance and the sky temperature on that
// copy, recomputes the path loss and the budget, and reads the results.
LinkEvaluator MakeLinkEvaluator(const Calculator& setup);

// Trest of the degradation: the home station's system temperature apart from
// the sky (TSys - TSky), at least 1 K.
double SystemTempExSkyK(const Calculator& setup);

}  // namespace moonrig::moonwin
