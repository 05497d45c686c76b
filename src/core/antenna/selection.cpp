// Switching a station between dish and yagi, with the band-consistency warnings.
#include "antenna/antenna.h"
#include "link/bands.h"
#include "link/internal.h"

namespace moonrig {

namespace {

int BandRowForMHz(int mhz) {
    switch (mhz) {
    case 50: return 0;
    case 144: return 1;
    case 432: return 3;
    case 1296: return 5;
    case 2304: return 6;
    default: return -1;
    }
}

// The band selector moved by the program: a band change only when the row changes.
void MoveBandSelector(Calculator& c, int row) {
    if (row >= 0 && row != c.link.BandIndex) SelectBand(c, row);
}


}  // namespace

void SelectDish(Calculator& c, Station s) {
    StationParams& p = c.st(s);
    if (s == Station::A) p.IsYagi = false;
    if (p.IsDish) return;
    DriverScope scope(c);
    c.warn(s == Station::A ? "You have selected a Dish Antennae\rand the frequency may need to be changed.\r\r"
                              "The default values of TSky and TGround\rwill then revert to the default values,\r"
                              "for the dish at the new frequency selected."
                            : "You have selected a Dish Antennae\rand the frequency may need to be changed\r\r"
                              "The default values of TSky and TGround\rwill then revert to the default values,\r"
                              "for the dish at the new frequency selected.");
    p.IsDish = true;
    p.IsYagi = false;
    EvaluateMesh(c, s);
    EvaluateFeed(c, s);
    if (s == Station::A) {
        c.link.QuietSource = 0;
        EvaluateQuietSky(c);
        EvaluateSources(c);
        ComputeApertureY(c);
    }
    Recalculate(c);
    scope.present();
}

void SelectYagi(Calculator& c, Station s) {
    StationParams& p = c.st(s);
    if (p.IsYagi) return;
    DriverScope scope(c);
    p.IsYagi = true;
    p.IsDish = false;
    c.view.FeedDisplayShown[idx(s)] = false;
    ComputeStack(c, s);
    RestoreCatalogue(c);
    p.SpillPct = p.SideLobeWholeK;
    if (c.link.Frequency != p.CatalogueBand) {
        c.warn("You have selected a Yagi Antennae and the\rfrequency is NOT same as the previous antennae.\r\r"
                "The default values of TSky and TGround are now NOT\rcompatable for the chosen antennae and will "
                "be changed.");
        MoveBandSelector(c, BandRowForMHz(p.CatalogueBand));
    }
    c.res(s).Gain = p.ArrayDbi;
    ComputeNoiseBudget(c);
    ComputeCrossPaths(c);
    if (!p.CatalogueYagi && (c.ReferenceTableBand == 50 || c.ReferenceTableBand == 144 || c.ReferenceTableBand == 432)) {
        c.link.Frequency = c.ReferenceTableBand;
        MoveBandSelector(c, BandRowForMHz(c.ReferenceTableBand));
    }
    Recalculate(c);
    EvaluateSources(c);
    ComputeApertureY(c);
    scope.present();
}

}  // namespace moonrig
