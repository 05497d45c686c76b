#pragma once
// The shared records of the link calculator: the band-wide settings, each
// station's inputs and each station's computed values. Physical quantities
// are extended reals (the station file stores them as x87 80-bit reals).
#include <array>
#include <string>

namespace moonrig {

using Real = long double;

enum class Station { A = 0, B = 1 };
inline int idx(Station s) { return static_cast<int>(s); }
inline Station other(Station s) { return s == Station::A ? Station::B : Station::A; }

constexpr Real kBoltzmann = 1.38e-23L;          // J/K, the value every noise figure here uses
constexpr Real kReferenceTempK = 290.0L;        // noise-figure reference temperature
constexpr Real kDbdToDbi = 2.15L;               // dBi = dBd + 2.15

struct LinkParams {
    Real Frequency = 1296;                       // MHz
    int BandIndex = 5;                           // selector row 0..14, -1 for a user frequency
    std::array<int, 4> SubBand{0, 0, 0, 0};      // alternatives of the 2304, 3456, 406 and 2295 rows
    Real Wavelength = 299.792458L / 1296;        // m
    Real TSky = 18;                              // K, cold sky seen by both antennas
    Real TSkyMin = 6, TSkyMax = 31;              // K, TSky spin limits for the band
    int QuietSource = 0;                         // 0 "Aquarius or Leo", 1 "TSky (variable)"
    int NoiseSource = 2;                         // hot source 0..6, 2 = Cygnus A
    Real SourceFlux = 0;                         // Jy (K for the termination)
    Real SolarFlux = 75;                         // sfu, 10.7 cm flux
    Real SolarFluxAtFreq = 34;                   // sfu at Frequency
    Real MoonDistance = 384400;                  // km
    Real MoonDiameter = 3474;                    // km
    int ReflectivityMode = 0;                    // 0 the Moon, 1..7 a planet
    Real Reflectivity = 0.065L;
    Real PathLoss = 260.3L;                      // dB, two-way
    Real MoonAngDiam = 33.5L;                    // arc minutes
    Real MoonTemp = 217;                         // K
    Real MoonPhase = 0;                          // fraction of the lunation (0.5 full)
    Real MoonPhaseAngle = 0;                     // degrees from New Moon, 0..359
    bool PhaseManual = false;
    Real SunDiam = 0.5375L;                      // degrees
    bool MoonNoiseIncluded = true;
    bool AtmosphereApplied = false;
    int NarrowBeamMask = 0;                      // 1 = 24.048, 2 = 47.088, 4 = 77.5 GHz
    int Resolution = 2;                          // decimals of the main results, 0..3
    bool Multiplier = false;                     // coarse ("x 10") steps
    // Spatial polarisation between two linear stations (moonwin/moon_geometry.h):
    // taken off both cross paths only while "include spatial polarisation" is ticked.
    bool SpatialPolIncluded = false;
    Real SpatialPolOffsetDeg = 0;                // degrees, -90..90
    Real SpatialPolLossDb = 0;                   // dB, 0..30
};

struct StationParams {
    // Transmitter
    Real TxPower = 1500;                         // W
    Real FeedLoss = 1.0L;                        // dB
    // Antenna kind
    bool IsDish = true;
    bool IsYagi = false;
    // Dish
    Real DishDiam = 950;                         // cm
    Real Efficiency = 55;                        // %
    bool SolidDish = false;
    Real MeshWireDiam = 1.0L;                    // mm
    Real MeshSpacingHoriz = 12.7L;               // mm
    Real MeshSpacingVert = 12.7L;                // mm
    Real MeshLoss = 0;                           // dB
    Real FeedthroughPct = 0;                     // %
    Real FeedthroughK = 0;                       // K, never above 290
    Real FocalRatio = 0.4L;                      // f/D
    Real FocalLength = 0;                        // m or ft (display unit)
    bool FocalLengthFixed = false;
    bool Metric = true;
    bool LinearPol = false;                      // dish polarisation; a yagi counts as linear
    Real SpillPct = 30;                          // spill-over figure of the feed or yagi model
    Real SpillAdjust = 0;                        // user offset from the spill spin button
    // Yagi array
    Real SingleYagiDbd = 16.8L;                  // dBd
    Real YagiCount = 1;
    Real ArrayDbi = 18.95L;                      // dBi
    Real ArrayDbd = 16.8L;                       // dBd
    bool ReferenceYagi = false;
    bool CatalogueYagi = false;
    int StackIndex = 1;                          // row of the stacking table, 1..15
    Real RefArray4Dbd = 0;                       // dBd, four yagis of the reference type
    Real StackSpacingE = 0, StackSpacingH = 0;   // m
    Real YagiGOverT = 0;                         // dB, 0 = unknown
    std::string YagiTypeName;
    int CatalogueIndex = 0;                      // catalogue row, 0 = none
    Real TaRef = 3200;                           // K, antenna temperature of a reference-table yagi
    bool YagiPickTarget = false;
    int CatalogueBand = 0;                       // MHz
    Real SideLobeK = 0;                          // K
    int SideLobeWholeK = 0;                      // K
    // Receive chain
    Real LNANf = 0.6L;                           // dB
    Real LNALoss = 0.1L;                         // dB, antenna to LNA
    Real LNAGain = 26;                           // dB
    Real LNARxLoss = 2.0L;                       // dB, LNA to next stage
    Real RxNF = 1.0L;                            // dB, next stage
    Real RxBandwidth = 120;                      // Hz
    Real GroundTemp = 290;                       // K, 223..323 on the slider
    Real GroundPct = 50;                         // % of the spill-over that sees the ground
    Real AtmLoss = 0;                            // dB, one way
    Real RearLobeK = 0;                          // K, rear-lobe temperature of a user-defined yagi
    // Dish geometry and mesh working values
    int FeedType = 0;                            // feed table row 0..52
    Real DiamDisplay = 9.5L;                     // m or ft
    std::string LengthUnit = " m";
    Real FixedFocalLength = 0;                   // display unit
    Real MeshLeakH = 0, MeshLeakV = 0, MeshLeakCirc = 0;   // %
    // Feed
    Real EdgeTaper = 0;                          // dB, 0 = no data
    std::string FeedName;
    int LinEffOffset = 0;                        // percentage points
    bool FeedEvalEnabled = false;
};

struct StationResults {
    Real Gain = 0, GainDbd = 0, GainNumeric = 1; // dBi, dBd, ratio
    Real Beamwidth = 0;                          // degrees
    Real TxDbw = 0, FeedPowerDbw = 0, FeedPowerW = 0, Eirp = 0;   // dBW, dBW, W, W
    Real TAtm = 0;                               // K
    Real AtmRatio = 1;                           // one-way atmospheric loss as a power ratio
    Real TAnt = 0, TLna = 0, TLnaLoss = 0, TRx = 0, RxDegradation = 0, TSys = 0;   // K
    Real T2 = 0;                                 // K, second stage
    Real TSysDb = 0, RxDb = 0;                   // dB
    Real GroundTeff = 0;                         // K
    Real YGround = 0;                            // dB
    Real GOverT = 0;                             // ratio
    Real EffAperture = 0;                        // m²
    Real SpillK = 0;                             // K
    Real SkySideTotalK = 0, SkyLnaTotalK = 0;    // K, kept in the station file
    Real MoonRatio = 0, BeamMoonRatio = 0;
    Real Kf = 1, Ks = 1;                         // beam-fill factors (ratios)
    Real MoonFluxDensity = 0;                    // W m^-2 Hz^-1
    Real MoonY = 0, MoonK = 0, SunY = 0;         // dB, K, dB
    Real NoiseFloor = 0;                         // dBW
    Real EchoSN = 0;                             // dB
    Real EchoSNUncorrected = 0;                  // dB, before narrow-beam and Moon-noise corrections
    Real NarrowBeamCorrection = 0;               // dB
    Real CrossSN = 0;                            // dB
    Real BeamwidthE = 0, BeamwidthH = 0;         // degrees, yagi array
    Real DiamLambda = 0;                         // dish diameter in wavelengths
    Real FeedAngle = 0;                          // degrees, angle the dish subtends at the feed
    Real SpaceAttenuation = 0;                   // dB, free-space taper from the feed to the rim
};

}  // namespace moonrig
