// The yagi catalogue: opening the list, a pick, the side-lobe figure of an
// entry and the restore after a file load or an antenna switch.
#include <algorithm>
#include <cmath>

#include "antenna/antenna.h"
#include "antenna/catalogue_table.h"
#include "link/internal.h"

namespace moonrig {

namespace {

const CatalogueRow* Entry(int index) {
    if (index < 0 || index >= kCatalogueRowCount) return nullptr;
    const CatalogueRow& row = CatalogueTable[index];
    return row.kind == CatalogueRowKind::Entry ? &row : nullptr;
}

Real Ratio(Real db) { return std::pow(10.0L, db / 10); }

void TakeSideLobe(StationParams& p, Station s, const CatalogueRow& row) {
    p.SideLobeK = CatalogueSideLobeK(row.bandMHz, row.a1Db, row.a2Db, row.a3Db, s, p.SideLobeK);
    p.SpillPct = p.SideLobeK;
    p.SideLobeWholeK = static_cast<int>(std::lround(p.SideLobeK));
}

}  // namespace

Real CatalogueSideLobeK(int bandMHz, Real a1, Real a2, Real a3, Station s, Real previous) {
    // Side-lobe noise from the pattern figures against a warm ground and sky behind the lobes.
    if (bandMHz == 144) return (200 + 1000) / Ratio(a2) + (200 + 1000) / Ratio(a3);
    if (bandMHz == 50 && a2 == 0) return 5 * (400 + 3000) / Ratio(a1);
    if (bandMHz >= 432) {
        const bool applies = s == Station::A ? a2 == 0 : a1 > 0;
        if (applies) return 5 * 20 * (60 + 290) / Ratio(a1);
    }
    return previous;
}

void OpenCatalogue(Calculator& c, Station s) {
    StationParams& p = c.st(s);
    if (!p.IsYagi) return;
    DriverScope scope(c);
    p.ReferenceYagi = false;
    p.CatalogueYagi = true;
    p.YagiPickTarget = true;
    c.view.CatalogueOpen = true;
    ComputeStack(c, s);
    Recalculate(c);
    scope.present();
}

void PickCatalogueEntry(Calculator& c, int row) {
    DriverScope scope(c);
    row = std::clamp(row, 0, kCatalogueRowCount - 1);
    const CatalogueRow& r = CatalogueTable[row];
    const bool closeOnly = r.kind == CatalogueRowKind::Empty || r.kind == CatalogueRowKind::Exit;
    if (!closeOnly) {
        for (Station s : {Station::A, Station::B}) {
            StationParams& p = c.st(s);
            if (!p.YagiPickTarget) continue;
            if (r.kind == CatalogueRowKind::Entry) {
                p.CatalogueIndex = row;
                p.SingleYagiDbd = r.gainDbd;
                p.ArrayDbd = r.gainDbd;
                p.ArrayDbi = r.gainDbd + kDbdToDbi;
                p.YagiGOverT = r.gOverTDb;
                // The band of the entry counts only once RestoreCatalogue has restored it.
            }
            p.YagiTypeName = r.kind == CatalogueRowKind::Entry ? r.name : "";
            p.ReferenceYagi = false;
            if (r.kind == CatalogueRowKind::Entry) TakeSideLobe(p, s, r);
        }
    }
    c.view.CatalogueOpen = false;
    for (Station s : {Station::A, Station::B})
        if (c.st(s).IsYagi) ComputeStack(c, s);
    Recalculate(c);
    scope.present();
}

void RestoreCatalogue(Calculator& c) {
    DriverScope scope(c);
    for (Station s : {Station::A, Station::B}) {
        StationParams& p = c.st(s);
        if (!p.CatalogueYagi) continue;
        const CatalogueRow* e = Entry(p.CatalogueIndex);
        if (!e) {
            // Index 0, or a stored index that names no entry: the yagi counts as user-defined.
            p.YagiTypeName = "User Defined";
            continue;
        }
        p.SingleYagiDbd = e->gainDbd;
        p.ArrayDbd = e->gainDbd;
        p.ArrayDbi = e->gainDbd + kDbdToDbi;
        p.YagiGOverT = e->gOverTDb;
        p.YagiTypeName = e->name;
        p.CatalogueBand = e->bandMHz;
        if (c.FileLoaded && p.YagiPickTarget) TakeSideLobe(p, s, *e);
    }
    for (Station s : {Station::A, Station::B}) ComputeStack(c, s);
    scope.present();
}

CatalogueMark CatalogueRowMark(const Calculator& c, int row) {
    if (row != 0 && c.st(Station::B).CatalogueIndex == row) return CatalogueMark::StationB;
    if (row != 0 && c.st(Station::A).CatalogueIndex == row) return CatalogueMark::StationA;
    return CatalogueMark::None;
}

}  // namespace moonrig
