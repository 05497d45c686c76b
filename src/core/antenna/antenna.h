#pragma once
// Yagi arrays and dish reflectors of a station.
#include "link/calculator.h"
#include "link/engine.h"

namespace moonrig {

// ---- yagi array
struct StackRow {
    int count;
    Real genericDb;      // added to SingleYagiDbd
    Real referenceDb;    // added to RefArray4Dbd (rows 1 and 2 add to SingleYagiDbd)
};
const StackRow& StackTableRow(int stackIndex);   // 1..15
void ComputeStack(Calculator& c, Station s);
void ApplyReferenceStack(Calculator& c, Station s);
void StepSingleGain(Calculator& c, Station s, StepDir d);
void StepStackCount(Calculator& c, Station s, StepDir d);
void UpdateYagiNotes(Calculator& c);

// ---- dish and mesh
void DishGain(Calculator& c, Station s);
void DishGeometry(Calculator& c, Station s);
void EvaluateMesh(Calculator& c, Station s);
void StepDishDiam(Calculator& c, Station s, StepDir d);
void ToggleFixedFocalLength(Calculator& c, Station s);
void StepFocalRatio(Calculator& c, Station s, StepDir d);
void ToggleSolidMesh(Calculator& c, Station s);
enum class MeshQuantity { WireDiam, SpacingHoriz, SpacingVert };
void StepMesh(Calculator& c, Station s, MeshQuantity q, StepDir d);
void EqualiseSpacing(Calculator& c, Station s, MeshQuantity clicked);
// Whether the station's "Mesh size is unsuitable for this frequency" label shows.
bool MeshWarningVisible(const Calculator& c, Station s);

// ---- feed
void SelectFeedType(Calculator& c, Station s, int feedType);   // a pick in the feed types grid
void StepLinEff(Calculator& c, Station s, StepDir d);
void ToggleFeedDisplay(Calculator& c, Station s);
void SetPolarisation(Calculator& c, Station s, bool linear);

// ---- yagi catalogue
void OpenCatalogue(Calculator& c, Station s);
void PickCatalogueEntry(Calculator& c, int row);
void RestoreCatalogue(Calculator& c);
// Side-lobe noise (K) of an entry's pattern figures; `previous` where no rule applies.
Real CatalogueSideLobeK(int bandMHz, Real a1Db, Real a2Db, Real a3Db, Station s, Real previous);
enum class CatalogueMark { None, StationA, StationB };   // red for A, green for B (B wins)
CatalogueMark CatalogueRowMark(const Calculator& c, int row);

// ---- antenna selection
void SelectDish(Calculator& c, Station s);
void SelectYagi(Calculator& c, Station s);

}  // namespace moonrig
