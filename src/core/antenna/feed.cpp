// The feed evaluation of a dish. Until a station file or the feed grid enables
// it for a station, the station's efficiency and spill-over stay as they are.
#include "antenna/antenna.h"

namespace moonrig {

void EvaluateFeed(Calculator& c, Station s) {
    if (!c.st(s).FeedEvalEnabled) return;
}

}  // namespace moonrig
