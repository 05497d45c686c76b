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

}  // namespace moonrig
