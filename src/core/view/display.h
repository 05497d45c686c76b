#pragma once
// The display model: every caption, value text, colour and visibility that the
// main window shows, written by the core and copied onto widgets by the app.
// Panel ids are stable names (the command line's JSON and the tests use them);
// the second column says which caption or hint of the window each one is.
#include <array>
#include <string>

#include "link/records.h"

namespace moonrig {

enum class Colour { Black, Red, Blue, Green, Yellow, Grey, DarkGrey, White, Default };
const char* colourName(Colour c);

struct Panel {
    std::string text;
    Colour colour = Colour::Black;
    bool visible = true;
    bool enabled = true;
    std::string hint;
};

// Band-wide panels.
#define MOONRIG_LINK_PANELS(X) \
    X(RadarEq, "Radar Eq") \
    X(EchoTarget, "echo target caption: the body name + \" return Loss\"") \
    X(MoonLoss, "Moon Loss: Selected Source path aperture loss") \
    X(CrossBtoA, "Tx B at Rx A: Dx Station as received at Home Station") \
    X(CrossAtoB, "Tx A at Rx B: Home Station as received at Dx Station") \
    X(SpatialPol, "spatial polarisation of the two linear stations, beside the cross paths") \
    X(SpatialPolBox, "include spatial polarisation") \
    X(DopplerSummary, "Doppler of the home echo and of the Dx signal at home") \
    X(AtmPrompt, "Do you wish to apply Atmospheric Attenuation correction ?") \
    X(AtmPanel, "atmosphere panel with both stations' losses") \
    X(AtmPanelA, "atmosphere panel: Hm Atmospheric Loss") \
    X(AtmPanelB, "atmosphere panel: Dx Atmospheric Loss") \
    X(AtmPanelCrossBtoA, "atmosphere panel: Tx B at Rx A") \
    X(AtmPanelCrossAtoB, "atmosphere panel: Tx A at Rx B") \
    X(MoonNoiseIndicator, "Moon Noise included in calculation (gray default), excluded red.") \
    X(MoonNoiseLabel, "Moon noise included / excluded") \
    X(NoiseSourceName, "Noise Source (Hot): selected source") \
    X(SourceFlux, "hot-source flux") \
    X(ApertureCaption, "Brask Aperture Y Factor caption") \
    X(ApertureY, "Brask Aperture Y Factor value") \
    X(MethodNote, "aperture-source method note") \
    X(PointSourceY, "Home Station point-source Y Factor") \
    X(YPanelTSky, "Y Factor panel: quiet-sky temperature") \
    X(YPanelTSys, "Y Factor panel: home system temperature") \
    X(MoonAngSize, "Moon angular size") \
    X(MoonFlux, "Moon Flux 10^ -22") \
    X(MoonTemp, "Moon temperature relative to Moon phase at 2.77cm") \
    X(MoonDistance, "Change Moon Distance: distance in use") \
    X(CurrentDistance, "current Moon distance") \
    X(MoonDistanceSlider, "Variation of path loss due tho varying Moon Distance.") \
    X(MoonPhase, "Phase") \
    X(MoonIllumination, "Illum") \
    X(MoonQuarter, "Quarter") \
    X(MoonPhaseAngle, "Degrees from New Moon (0-360) double click to change.") \
    X(PhaseOverride, "Phase angle override panel") \
    X(MoonDeclination, "Dec.") \
    X(Welcome, "welcome panel") \
    X(Multiplier, "  x 10 Multiplier") \
    X(BandRow6, "band selector row 6 label") \
    X(BandRow7, "band selector row 7 label") \
    X(BandRow13, "band selector row 13 label") \
    X(BandRow14, "band selector row 14 label") \
    X(SubBand2304, "2304 click panel") \
    X(SubBand3456, "3456 click panel") \
    X(SubBand406, "406 click panel") \
    X(SubBand2295, "2295 click panel") \
    X(UserFrequency, "Click to enter a User Frequency") \
    X(FluxCaption, "current flux origin") \
    X(CatalogueList, "the yagi catalogue list") \
    X(Version, "version panel")

// Panels shown once per station (ids "A.<name>" and "B.<name>").
#define MOONRIG_STATION_PANELS(X) \
    X(PathLoss, "Path Loss derived from Moon distance slider") \
    X(EchoSN, "S+N/N of Moon Echo including Moon noise") \
    X(NarrowBeam, "BWR correction factor .. S/N without BWR correction.") \
    X(NoiseFloor, "System Noise Floor .. Receiver maximum sensitivity") \
    X(LNANf, "LNA Noise Figure") \
    X(LNALoss, "Loss between Antennae and LNA") \
    X(RxBandwidth, "Receiver audio Bandwidth") \
    X(LNAGain, "LNA Gain in dB") \
    X(LNARxLoss, "Coax Loss between LNA and next amplifier (Rx /LNA) stage ") \
    X(RxNF, "Noise factor of second amplifier stage") \
    X(Frequency, "Operating Frequency.  Choose from bottom panel.") \
    X(TSky, "Cold Sky temperature in K  for frequency or Quiet Source selected") \
    X(TSkyCaption, "TSky row caption") \
    X(SolarFlux, "10.7 cm Solar Flux") \
    X(SolarFluxAtFreq, "Interpolated or extrapolated sfu at the frequency selected") \
    X(SolarFluxAtLabel, "label beside the frequency-scaled flux") \
    X(NoiseRow1Caption, "Spillover / Side lobes / Antenna Ta caption") \
    X(NoiseRow2Caption, "Feedthrough caption") \
    X(Spill, "Additional Noise due to Dish spill over at 45°") \
    X(Feedthrough, "Calculated value of Dish feed through at 45°") \
    X(MeshCaption1, "mesh caption: derived from") \
    X(MeshCaption2, "mesh caption: Mesh size") \
    X(MeshWireDiam, "Diameter of the Mesh wires .. (1.65mm = 16g)") \
    X(MeshSpacingHoriz, "Horizontal center to center between the wires") \
    X(MeshSpacingVert, "Vertical center to center between the wires") \
    X(MeshLeak1, "mesh result: Circ / Horiz leak") \
    X(MeshLeak2, "mesh result: Vert leak") \
    X(MeshLoss, "mesh gain-loss figure") \
    X(FeedthroughPct, "mesh feed-through percentage") \
    X(MeshWarning, "Mesh size is unsuitable for this frequency") \
    X(SurfaceLabel, "Solid / Mesh") \
    X(SolidMeshButton, "Select Mesh or Solid Dish") \
    X(SunY, "Y factor between Sun and cold Sky. (TSky)") \
    X(YGround, "Y factor between Ground and cold Sky (TSky)") \
    X(GroundTeff, "Effective ground") \
    X(MoonY, "Y factor between Moon and cold sky (TSky)") \
    X(MoonK, "Moon noise in K") \
    X(MoonRatio, "Beam Width to Moon Diam Ratio") \
    X(KfDb, "Aperture Correction for Moon in dB .. (reduced gain in dB)") \
    X(KsDb, "Aperture correction for the Sun in dB") \
    X(TLna, "LNA Nf in K") \
    X(TLnaLoss, "LNA + thermal resistive loss in K") \
    X(TSys, "System Noise Temperature + TSky but does NOT include Moon noise") \
    X(TRx, "Receiver Noise Temperature") \
    X(RxDegradation, "Composite Receiver degradation in K") \
    X(GOverT, "G/T") \
    X(EffAperture, "effective aperture") \
    X(GroundTemp, "Ambient temperature.") \
    X(GroundPct, "% ground") \
    X(TxPower, "transmitter power") \
    X(FeedPowerW, "power at feed") \
    X(TxDbw, "transmitter dBW") \
    X(FeedPowerDbw, "feed dBW") \
    X(FeedLoss, "Transmission Loss") \
    X(Eirp, "EIRP") \
    X(GainDbi, "dish dBi") \
    X(GainDbd, "dish dBd") \
    X(GainNumeric, "dish numeric gain") \
    X(Beamwidth, "beam width") \
    X(Efficiency, "Calculated Dish overall efficiency (-5% of theoetical) .. red when offset") \
    X(DishDiam, "Vary dish diameter") \
    X(FocalLength, "Focal length") \
    X(FocalRatio, "Dish f/D .. click to fix  focal length") \
    X(FDWarning, "f/D warning") \
    X(DiamLambda, "dish diameter in wavelengths") \
    X(BeamWidthWarning, "Warning .. refer Help .. Beam Width factor") \
    X(MetricButton, "Click to change between Metric and Imperial") \
    X(YagiNote, "note under the yagi panel") \
    X(YagiTypeName, "Yagi Type") \
    X(SingleYagiDbd, "Single Yagi dbd") \
    X(YagiCount, "# Yagis") \
    X(ArrayDbd, "Yagi dBd") \
    X(ArrayDbi, "Yagi dBi") \
    X(SpacingCaption, "Stacking Distance / Beam Width") \
    X(SpacingE, "E Space") \
    X(SpacingH, "H Space") \
    X(YagiGOverT, "yagi G/T") \
    X(YagiGOverTLabel, "label beside the yagi G/T") \
    X(AtmSummary, "Hm Atmosphere - / Dx Atmosphere -") \
    X(DishBlock, "Parabolic Reflector block") \
    X(YagiBlock, "yagi block") \
    X(CataloguePanel, "Select commercial Yagi Types from Orvex data base.") \
    X(ReferencePanel, "Select Yagi type from Quarto Data base") \
    X(FeedName, "feed type name under the dish panel") \
    X(FeedDisplay, "Feed Type Display") \
    X(FeedSpillPct, "Feed Type Display: Spill %") \
    X(FeedDish, "Feed Type Display: Dish dBi") \
    X(FeedEcho, "Feed Type Display: Echo") \
    X(FeedSunY, "Feed Type Display: Sun Y") \
    X(FeedSpillK, "Feed Type Display: Spill K") \
    X(FeedEffic, "Feed Type Display: Effic") \
    X(FeedFocalLength, "Feed Type Display: Focal length") \
    X(FeedEdgeTaper, "Feed Type Display: Edge Taper") \
    X(FeedAngle, "Feed Type Display: Feed Angle") \
    X(FeedSpaceAtten, "Feed Type Display: Space Atten.") \
    X(GroundShare, "ground-share panel") \
    X(LinearPolBox, "Linear Pol.") \
    X(CircularPolBox, "Circular Pol.") \
    X(EngSpillPct, "engineering view: Spill %") \
    X(EngSpillK, "engineering view: Spill K") \
    X(EngFeedName, "engineering view: feed type") \
    X(EngDish, "engineering view: Dish dBi") \
    X(EngEcho, "engineering view: Echo") \
    X(EngEdgeTaper, "engineering view: Edge Taper") \
    X(EngSunY, "engineering view: Sun Y")

#define MOONRIG_PANEL_ENUM(name, caption) name,
enum class LinkPanel { MOONRIG_LINK_PANELS(MOONRIG_PANEL_ENUM) Count };
enum class StationPanel { MOONRIG_STATION_PANELS(MOONRIG_PANEL_ENUM) Count };
#undef MOONRIG_PANEL_ENUM

constexpr int kLinkPanelCount = static_cast<int>(LinkPanel::Count);
constexpr int kStationPanelCount = static_cast<int>(StationPanel::Count);

const char* panelName(LinkPanel p);
const char* panelName(StationPanel p);
const char* panelCaption(LinkPanel p);
const char* panelCaption(StationPanel p);

struct DisplayModel {
    std::array<Panel, kLinkPanelCount> link;
    std::array<std::array<Panel, kStationPanelCount>, 2> station;

    Panel& operator[](LinkPanel p) { return link[static_cast<int>(p)]; }
    const Panel& operator[](LinkPanel p) const { return link[static_cast<int>(p)]; }
    Panel& at(Station s, StationPanel p) { return station[idx(s)][static_cast<int>(p)]; }
    const Panel& at(Station s, StationPanel p) const { return station[idx(s)][static_cast<int>(p)]; }

    // Looks a panel up by its stable name ("RadarEq", "A.EchoSN"); null when unknown.
    const Panel* find(const std::string& name) const;
};

}  // namespace moonrig
