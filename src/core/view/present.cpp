// Writes every result of the link calculator into the display model with its
// format, colour and visibility.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "antenna/antenna.h"
#include "antenna/catalogue_table.h"
#include "astro/planet_target.h"
#include "link/bands.h"
#include "link/engine.h"
#include "link/internal.h"
#include "view/format.h"

namespace moonrig {

namespace {

// Names of the seven noise sources, indexed by L.NoiseSource after it is clamped to 0..6, so an
// out-of-range index shows the nearest end entry; index 6 is the one whose flux is shown in K
// rather than Jy, and the trailing spaces are part of the displayed text.
constexpr const char* kNoiseSourceItems[] = {"Sagittarius A", "Cassiopeia A", "Cygnus A  ", "Centaurus A",
                                             "Taurus A      ", "Virgo A",     "Termination"};

// Panel texts are copied into the panel's own string, which keeps its
// capacity from one presentation to the next: a click reuses it.
void Set(Panel& p, std::string_view text, Colour colour = Colour::Black, bool visible = true) {
    // assign() copies into the panel's existing string, so a text no longer than one shown before
    // needs no new allocation.
    p.text.assign(text);
    p.colour = colour;
    p.visible = visible;
}

// A number with its decimals, written as "%.*f" writes it; right-aligned in
// `width` characters when one is given.
struct Num {
    // The value is written with FormatFixed; decimals follow the "%.*f" precision.
    Real v;
    int decimals;
    // Field width in characters; 0, or any width not above the text's length, adds no padding.
    int width = 0;
};

// A panel text put together on the stack from captions and numbers, so the
// long texts cost no heap allocation.
class Text {
public:
    Text& operator<<(std::string_view s) {
        // string_view::copy writes at most the space left, so text past 512 characters is silently
        // dropped; no terminator is written, because the contents are only read through the
        // string_view conversion below.
        n_ += s.copy(buf_ + n_, kCapacity - n_);
        return *this;
    }
    Text& operator<<(const Num& x) {
        // FormatFixed writes into [num, num + 400) and returns the end of the text, so end - num
        // is its length.
        char num[400];
        const char* end = FormatFixed(num, num + sizeof num, x.v, x.decimals);
        // Leading spaces right-align the number: width 4 with "5.3" (length 3) adds one space,
        // giving " 5.3"; a text as long as the width or longer gets none.
        for (auto pad = x.width - (end - num); pad > 0 && n_ < kCapacity; --pad) buf_[n_++] = ' ';
        return *this << std::string_view(num, static_cast<size_t>(end - num));
    }
    // The view points into this object's buffer, so it is valid only while the Text lives; each
    // use here builds the Text and hands it to Set or hint.assign, which copy it, within the same
    // full expression.
    operator std::string_view() const { return {buf_, n_}; }

private:
    static constexpr size_t kCapacity = 512;
    char buf_[kCapacity];
    size_t n_ = 0;
};

// Shorthand for the many dB and kelvin panels: the number in fixed-point followed by its unit.
std::string Db(Real v, int decimals) { return Fixed(v, decimals) + " dB"; }
std::string Kelvin(Real v, int decimals) { return Fixed(v, decimals) + " K"; }

std::string DistanceText(Real km, bool metric) {
    // Miles use a factor of 0.62: 384400 km gives 238328, written as "238,328 miles"; km are
    // grouped the same way with no decimals.
    return metric ? Grouped(km, 0) + " kms" : Grouped(km * 0.62L, 0) + " miles";
}

// "+1234.5" (Hz): a Doppler shift keeps its sign.
std::string Signed(double v, int decimals) {
    // The sign is chosen by hand so that a value that rounds to zero reads "+": -0.04 at 1 decimal
    // formats as "0.0" and gives "+0.0", while -12.34 gives "-12.3".
    const std::string t = Fixed(static_cast<Real>(std::fabs(v)), decimals);
    return (v < 0 && t.find_first_not_of("0.,") != std::string::npos ? "-" : "+") + t;
}

// The Doppler of the home echo and of the Dx signal at home, scaled to the frequency in use.
void PresentDxFigures(Calculator& c) {
    const LinkParams& L = c.link;
    const MoonState& m = c.moon;
    DisplayModel& d = c.display;
    const double f = static_cast<double>(L.Frequency);   // MHz
    // The Doppler figures are stored per MHz, so they need the Dx place and a positive finite
    // frequency in MHz; otherwise the summary is hidden and both hints drop the Doppler text.
    const bool known = m.DxPlaceKnown && std::isfinite(f) && f > 0;
    std::string doppler;
    if (known)
        doppler = "Doppler at " + Fixed(L.Frequency, 3) + " MHz: home echo " + Signed(m.HomeEchoDopplerHzPerMHz * f, 1) +
                  " Hz, spreading " + Fixed(m.HomeEchoSpreadHzPerMHz * f, 1) + " Hz; Dx signal at home " +
                  Signed(m.DxAtHomeDopplerHzPerMHz * f, 1) + " Hz, spreading " + Fixed(m.DxAtHomeSpreadHzPerMHz * f, 1) +
                  " Hz";
    // The summary rounds both shifts to whole Hz (e.g. home echo -1234.6 and Dx 56.2 give "Dop.
    // -1235 / +56 Hz"), while the hint text built above keeps one decimal and adds the spreading.
    Set(d[LinkPanel::DopplerSummary],
        known ? "Dop. " + Signed(m.HomeEchoDopplerHzPerMHz * f, 0) + " / " + Signed(m.DxAtHomeDopplerHzPerMHz * f, 0) +
                    " Hz"
              : "",
        Colour::Black, known);
    // With no Dx place, doppler is empty and the suffix is skipped, so the hint becomes empty too.
    d[LinkPanel::DopplerSummary].hint.assign(Text() << doppler << (known ? " (home echo / Dx at home)" : ""));
    // The line break is added only when a Doppler line follows, so a hint without Doppler has no
    // trailing newline.
    d[LinkPanel::CurrentDistance].hint.assign(Text() << "Current Moon distance" << (known ? "\n" : "") << doppler);

    // Yagis are linear; a dish is as its polarisation box says (as the cross paths take it).
    auto linear = [&](Station s) { return !c.st(s).IsDish || c.st(s).LinearPol; };
    // The lambda treats every non-dish antenna as linear, and a dish as linear only when its
    // LinearPol flag is set.
    const bool bothLinear = linear(Station::A) && linear(Station::B);
    // The spatial polarisation loss counts as in use only when the user includes it and both
    // stations are linear; otherwise the panel still shows the figures but in dark grey.
    const bool applied = L.SpatialPolIncluded && bothLinear;
    // The panel and its box are hidden while the atmosphere panel or its prompt is up, since they
    // share the screen with them.
    const bool shown = m.DxPlaceKnown && !c.view.AtmPanelOpen && !c.view.AtmPromptVisible;
    Set(d[LinkPanel::SpatialPol],
        Text() << "Spatial pol. " << Num{L.SpatialPolOffsetDeg, 1} << "° = " << Num{L.SpatialPolLossDb, 2} << " dB"
               << (applied ? " in use" : ""),
        applied ? Colour::Black : Colour::DarkGrey, shown);
    d[LinkPanel::SpatialPol].hint.assign(
        Text() << "Angle between the two stations' linear polarisation planes as seen via the Moon (parallactic "
                  "angles: home "
               << Num{m.HomeParallacticDeg, 1} << "°, Dx " << Num{m.DxParallacticDeg, 1}
               << "°) and its loss; taken off Tx B at Rx A and Tx A at Rx B only when included and both stations "
                  "are linear");
    Set(d[LinkPanel::SpatialPolBox], "include spatial polarisation", Colour::Black, shown);
    // The box is both hidden and disabled when not shown, so it cannot be clicked while out of
    // view.
    d[LinkPanel::SpatialPolBox].enabled = shown;
}

// A reference yagi needs all three: not a dish, the yagi flag, and the reference flag.
bool IsReferenceYagi(const StationParams& p) { return !p.IsDish && p.IsYagi && p.ReferenceYagi; }

void PresentStation(Calculator& c, Station s) {
    const LinkParams& L = c.link;
    StationParams& p = c.st(s);
    StationResults& r = c.res(s);
    auto P = [&](StationPanel id) -> Panel& { return c.display.at(s, id); };
    // The resolution is used directly as a decimal count for many results, so it is clamped to
    // 0..3: a stored 5 writes 3 decimals, a negative value writes none.
    const int res = std::clamp(L.Resolution, 0, 3);
    const bool dish = p.IsDish;
    const bool yagi = !p.IsDish;
    const bool refYagi = IsReferenceYagi(p);
    // While a station's mesh is unsuitable for the frequency, its S/N and Y-factor panels show "-"
    // instead of a number.
    const bool meshWarn = MeshWarningVisible(c, s);
    const bool at50 = L.Frequency == 50;
    // Results turn red only above 10 GHz with the atmosphere correction applied and a positive
    // loss at this station.
    const bool atmRed = L.Frequency > 10000 && L.AtmosphereApplied && p.AtmLoss > 0;
    const Colour resultColour = atmRed ? Colour::Red : Colour::Black;
    // "x 10" marks the panels whose spin steps it changes, and only while the
    // panel shows the value its spin button steps (not "yagi", "Solid", "N/A" ...).
    auto coarseIf = [&](bool stepsWhatIsShown) {
        // && binds tighter than ?:, so yellow needs both the x10 multiplier on and a panel that
        // shows the stepped value.
        return L.Multiplier && stepsWhatIsShown ? Colour::Yellow : Colour::Black;
    };
    const Colour coarse = coarseIf(true);

    // This writes back into the station parameters, capping feedthrough at 290 K before it is
    // displayed below.
    if (p.FeedthroughK > 290) p.FeedthroughK = 290;
    // Spill noise is the spill share of the ground temperature scaled by the ground share: 10%
    // spill, 290 K and 50% ground give 0.1 × 290 × 0.5 = 14.5 K. It is stored in the results here
    // and read again by the Spill and engineering panels below, so it must be computed first.
    r.SpillK = p.SpillPct / 100 * p.GroundTemp * p.GroundPct / 100;

    Set(P(StationPanel::PathLoss), Db(L.PathLoss, 2));
    Set(P(StationPanel::EchoSN), meshWarn ? "-" : Db(r.EchoSN, res), resultColour);
    {
        const NarrowBeamRule rule = NarrowBeamRuleFor(L);
        // The narrow-beam correction shows only for a band whose rule has a nonzero bit that is
        // set in the user's mask, and only from 24 GHz up.
        const bool shown = rule.bit != 0 && (L.NarrowBeamMask & rule.bit) && L.Frequency >= 24000;
        Set(P(StationPanel::NarrowBeam),
            Text() << Num{r.NarrowBeamCorrection, 2} << "dB .. " << Num{r.EchoSNUncorrected, 2} << "dB", Colour::Black, shown);
    }
    // Adding 30 dB turns the dBW floor into dBm: -200 becomes "-170.0 dBm".
    Set(P(StationPanel::NoiseFloor), Fixed(r.NoiseFloor + 30, 1) + " dBm");
    Set(P(StationPanel::LNANf), Db(p.LNANf, 2), coarse);
    Set(P(StationPanel::LNALoss), Db(p.LNALoss, 2));
    // Bandwidths of 1 Hz and above have no decimals ("2500 Hz"), and narrower ones keep one ("0.5
    // Hz").
    Set(P(StationPanel::RxBandwidth), Fixed(p.RxBandwidth, p.RxBandwidth >= 1 ? 0 : 1) + " Hz", coarse);
    Set(P(StationPanel::LNAGain), Db(p.LNAGain, 1), coarse);
    Set(P(StationPanel::LNARxLoss), Db(p.LNARxLoss, 1));
    Set(P(StationPanel::RxNF), Db(p.RxNF, 1));
    // Above 8000 MHz the frequency is shown in GHz with three decimals: 10368 becomes "10.368
    // GHz", while 5760 stays "5760 MHz".
    Set(P(StationPanel::Frequency),
        L.Frequency > 8000 ? Fixed(L.Frequency / 1000, 3) + " GHz" : Fixed(L.Frequency, 0) + " MHz");
    Set(P(StationPanel::TSky), Kelvin(L.TSky, L.AtmosphereApplied ? 1 : 0), coarse);
    // The caption is chosen in priority order: the reference caption first, then red "CMB" when
    // the atmosphere is applied, then the blue quiet-source name for source 0, else "T Sky".
    if (c.view.ReferenceSkyCaption) Set(P(StationPanel::TSkyCaption), "Reference");
    else if (L.AtmosphereApplied) Set(P(StationPanel::TSkyCaption), "CMB", Colour::Red);
    else if (L.QuietSource == 0) Set(P(StationPanel::TSkyCaption), "Aqu or Leo", Colour::Blue);
    else Set(P(StationPanel::TSkyCaption), "T Sky");
    Set(P(StationPanel::SolarFlux), Fixed(L.SolarFlux, 0));
    // A zero flux at the frequency is shown as "NA" rather than "0".
    Set(P(StationPanel::SolarFluxAtFreq), L.SolarFluxAtFreq == 0 ? "NA" : Fixed(L.SolarFluxAtFreq, 0));
    Set(P(StationPanel::SolarFluxAtLabel), "at " + Fixed(L.Frequency, 0) + " MHz");

    // Noise rows of the antenna.
    Set(P(StationPanel::NoiseRow1Caption), refYagi ? "Antenna Ta" : dish ? "Spillover" : "Side lobes");
    Set(P(StationPanel::NoiseRow2Caption), dish ? "Feedthrough" : "");
    {
        // Red marks a dish whose spill adjustment changes the whole-number part: 10.4 + 0.3 keeps
        // 10 and stays uncoloured, while 10.8 + 0.3 moves to 11 and turns red.
        const bool offset = dish && std::trunc(p.SpillPct + p.SpillAdjust) != std::trunc(p.SpillPct);
        std::string text = refYagi ? Kelvin(p.TaRef, 0) : Kelvin(r.SpillK, res);
        // At 50 MHz the value is replaced by "N/A", and coarseIf gets false, so the x10 yellow is
        // not applied to it.
        if (at50) text = "N/A";
        Set(P(StationPanel::Spill), text, offset ? Colour::Red : coarseIf(!at50 && !refYagi));
    }
    Set(P(StationPanel::Feedthrough), yagi ? "" : Kelvin(p.FeedthroughK, res));
    Set(P(StationPanel::MeshCaption1), dish ? "derived from" : "");
    Set(P(StationPanel::MeshCaption2), dish ? "Mesh size" : "", Colour::Black, dish);
    const bool solid = dish && p.SolidDish;
    const bool mesh = dish && !p.SolidDish;
    // The three mesh rows double as labels: a yagi reads "yagi / selected / -", a solid dish
    // "Solid / Dish" with the vertical row hidden, and only a mesh dish shows sizes in mm with the
    // x10 colour.
    Set(P(StationPanel::MeshWireDiam), yagi ? "yagi" : solid ? "Solid" : Fixed(p.MeshWireDiam, 2) + " mm",
        coarseIf(mesh));
    Set(P(StationPanel::MeshSpacingHoriz), yagi ? "selected" : solid ? "Dish" : Fixed(p.MeshSpacingHoriz, 2) + " mm",
        coarseIf(mesh));
    Set(P(StationPanel::MeshSpacingVert), yagi ? "-" : solid ? "" : Fixed(p.MeshSpacingVert, 2) + " mm",
        coarseIf(mesh), !solid);
    // Linear polarisation shows horizontal and vertical leakage; circular shows one figure, with
    // the second row blanked (a single space for station B, empty for A).
    if (p.LinearPol) {
        Set(P(StationPanel::MeshLeak1), "Horiz " + Fixed(p.MeshLeakH, 2) + " %", Colour::Black, mesh);
        Set(P(StationPanel::MeshLeak2), "Vert  " + Fixed(p.MeshLeakV, 2) + " %", Colour::Black, mesh);
    } else {
        Set(P(StationPanel::MeshLeak1), "Circ " + Fixed(p.MeshLeakCirc, 2) + " %", Colour::Black, mesh);
        Set(P(StationPanel::MeshLeak2), s == Station::B ? " " : "", Colour::Black, mesh);
    }
    Set(P(StationPanel::MeshLoss), "Loss " + Fixed(p.MeshLoss, 3) + " dB", Colour::Black, mesh);
    Set(P(StationPanel::FeedthroughPct), Fixed(p.FeedthroughPct, 2) + " %", Colour::Black, mesh);
    Set(P(StationPanel::MeshWarning), "Mesh size is unsuitable for this frequency", Colour::Red, meshWarn);
    Set(P(StationPanel::SurfaceLabel), solid ? "Solid" : "Mesh", solid ? Colour::Red : Colour::Black, dish);
    Set(P(StationPanel::SolidMeshButton), s == Station::A ? "Select Mesh or Solid Dish" : "Select Solid or Mesh Dish",
        solid ? Colour::Red : (s == Station::A ? Colour::Grey : Colour::Green), dish);

    // Y factors and Moon figures.
    Set(P(StationPanel::SunY), meshWarn ? "-" : Db(r.SunY, res), resultColour);
    // The ground Y factor applies only to dishes; a yagi shows "N/A".
    Set(P(StationPanel::YGround), meshWarn ? "-" : dish ? Db(r.YGround, res) : "N/A", resultColour);
    Set(P(StationPanel::GroundTeff), Text() << "Effective ground " << Num{r.GroundTeff, 2} << "K", Colour::Black, !refYagi);
    Set(P(StationPanel::MoonY), meshWarn ? "-" : Db(r.MoonY, res), resultColour);
    Set(P(StationPanel::MoonK), Kelvin(r.MoonK, 1));
    Set(P(StationPanel::MoonRatio), Fixed(r.MoonRatio, 3));
    // The stored factors are numeric ratios turned into dB here: a ratio of 2 shows "3.01 dB".
    Set(P(StationPanel::KfDb), Db(10 * std::log10(r.Kf), 2));
    Set(P(StationPanel::KsDb), Db(10 * std::log10(r.Ks), 2));

    // Receive chain.
    Set(P(StationPanel::TLna), Kelvin(r.TLna, res));
    Set(P(StationPanel::TLnaLoss), Kelvin(r.TLnaLoss, 2));
    // Station A's TSys gets two decimals and B's one; the dB figure is shown as a magnitude via
    // fabs.
    Set(P(StationPanel::TSys), Text() << "TSys " << Num{r.TSys, s == Station::A ? 2 : 1} << " K = "
                                      << Num{std::fabs(r.TSysDb), 2} << " dB");
    Set(P(StationPanel::TRx), Text() << "RxTK " << Num{r.TRx, res} << " K = " << Num{r.RxDb, 2} << " dB");
    Set(P(StationPanel::RxDegradation),
        Text() << "<----------------- " << Num{r.RxDegradation, res} << " K ---------------->");
    // G/T is shown only for a dish, as the numeric ratio followed by its value in dB; a yagi shows
    // "NA".
    if (yagi) Set(P(StationPanel::GOverT), "NA");
    else Set(P(StationPanel::GOverT), Text() << Num{r.GOverT, 2} << "  " << Num{10 * std::log10(r.GOverT), 2} << "dB");
    Set(P(StationPanel::EffAperture), Fixed(r.EffAperture, res) + " M²");
    {
        // The kelvin value is shown with °C or °F by the station's unit choice: 290 K gives 16.85
        // °C, written "17 °C", or 62.33 °F, written "62 °F".
        const Real celsius = p.GroundTemp - 273.15L;
        Set(P(StationPanel::GroundTemp), Text() << Num{p.GroundTemp, 0} << " K     "
                                                << Num{p.Metric ? celsius : celsius * 9 / 5 + 32, 0}
                                                << (p.Metric ? " °C" : " °F"));
    }
    Set(P(StationPanel::GroundPct), Fixed(p.GroundPct, 0) + "%");

    // Transmitter.
    Set(P(StationPanel::TxPower), Fixed(p.TxPower, p.TxPower >= 1 ? 0 : 2) + " Watts", coarse);
    // The decimals follow the transmitter power, not the feed power: from 10 W none, below that
    // three.
    Set(P(StationPanel::FeedPowerW), Fixed(r.FeedPowerW, p.TxPower >= 10 ? 0 : 3) + " Watts");
    Set(P(StationPanel::TxDbw), Fixed(r.TxDbw, 2) + " dBW");
    Set(P(StationPanel::FeedPowerDbw), Fixed(r.FeedPowerDbw, 2) + " dBW");
    Set(P(StationPanel::FeedLoss), Db(p.FeedLoss, 1));
    // EIRP is grouped for readability, e.g. "12,345 W EIRP".
    Set(P(StationPanel::Eirp), Text() << Grouped(r.Eirp, 0) << " W EIRP");

    // Dish.
    Set(P(StationPanel::GainDbi), Fixed(r.Gain, res) + " dBi", r.Gain < 0 ? Colour::Red : Colour::Black);
    Set(P(StationPanel::GainDbd), Fixed(r.GainDbd, res) + " dBd", r.GainDbd < 0 ? Colour::Red : Colour::Black);
    Set(P(StationPanel::GainNumeric), Grouped(r.GainNumeric, 0));
    // Beamwidths under 1° get a third decimal so small angles keep their precision.
    Set(P(StationPanel::Beamwidth), Fixed(r.Beamwidth, r.Beamwidth >= 1 ? 2 : 3) + "°");
    Set(P(StationPanel::Efficiency), Fixed(p.Efficiency, 1) + "%",
        p.LinEffOffset != 0 && dish ? Colour::Red : Colour::Black);
    Set(P(StationPanel::DishDiam), Fixed(p.DiamDisplay, 2) + p.LengthUnit, coarseIf(dish));
    Set(P(StationPanel::FocalLength), Text() << "Focal length " << Num{p.FocalLength, 2} << p.LengthUnit);
    // A frozen focal length turns f/D red; otherwise it takes the x10 colour like the other
    // stepped fields.
    Set(P(StationPanel::FocalRatio), Fixed(p.FocalRatio, 3), p.FocalLengthFixed ? Colour::Red : coarse);
    {
        std::string_view w;
        if (p.FocalLengthFixed) w = "f/D is frozen at Focal length";
        // This check comes second, so when both apply the out-of-range warning replaces the frozen
        // one; e.g. f/D 0.25 with feed evaluation on is outside 0.3..0.9.
        if (p.FeedEvalEnabled && (p.FocalRatio < 0.3L || p.FocalRatio > 0.9L)) w = "f/D now outside reliable data range ";
        Set(P(StationPanel::FDWarning), w);
    }
    // Below 10 wavelengths the diameter panel shows a warning instead of the number; either form
    // is visible only for a dish.
    if (r.DiamLambda < 10)
        Set(P(StationPanel::DiamLambda), "Dish diameter is less than 10 Lambda .. reduce efficiency for feed blockage",
            Colour::Red, dish);
    else
        Set(P(StationPanel::DiamLambda), Text() << Num{r.DiamLambda, 1} << " Lambda", Colour::Black, dish);
    {
        // The warning covers the band strictly between 10 and 24 GHz with DishDiam of 600 or more,
        // and above 24 GHz with 300 or more; exactly 24000 MHz falls in neither.
        const bool warn = (L.Frequency > 10000 && L.Frequency < 24000 && p.DishDiam >= 600) ||
                          (L.Frequency > 24000 && p.DishDiam >= 300);
        Set(P(StationPanel::BeamWidthWarning), "Warning .. refer Help .. Beam Width factor", Colour::Black, warn);
    }
    Set(P(StationPanel::MetricButton), p.Metric ? "Metric" : "Imperial");

    // Yagi.
    {
        // The later assignments override in order: no note for a non-reference yagi, and "User
        // Defined Yagi" once a file is loaded for a yagi that is neither reference nor catalogue.
        std::string_view note = (yagi && p.ReferenceYagi && at50)
                               ? "Note.. only Echo S/N and Sun Y  factor are valid for 50 MHz antennae"
                               : "Note.. Gain figures are only valid for 1 and 4 yagi combinations";
        if (!p.ReferenceYagi) note = {};
        if (c.FileLoaded && !p.ReferenceYagi && !p.CatalogueYagi) note = "User Defined Yagi";
        Set(P(StationPanel::YagiNote), note);
    }
    Set(P(StationPanel::YagiTypeName), p.YagiTypeName);
    // Station A's single gain from the 144 MHz reference table carries a star.
    const bool starred = s == Station::A && refYagi && c.ReferenceTableBand == 144;
    Set(P(StationPanel::SingleYagiDbd), Fixed(p.SingleYagiDbd, 2) + (starred ? " dBd*" : " dBd"), coarseIf(yagi));
    Set(P(StationPanel::YagiCount), Fixed(p.YagiCount, 0));
    Set(P(StationPanel::ArrayDbd), Fixed(p.ArrayDbd, 2) + " dBd");
    Set(P(StationPanel::ArrayDbi), Fixed(p.ArrayDbi, 2) + " dBi");
    // The same two rows show stacking distances in metres for a reference yagi and E and H
    // beamwidths in degrees otherwise.
    Set(P(StationPanel::SpacingCaption), p.ReferenceYagi ? "Stacking Distance" : "Beam Width");
    if (p.ReferenceYagi) {
        Set(P(StationPanel::SpacingE), Fixed(p.StackSpacingE, 2) + " M");
        Set(P(StationPanel::SpacingH), Fixed(p.StackSpacingH, 2) + " M");
    } else {
        Set(P(StationPanel::SpacingE), Fixed(r.BeamwidthE, 2) + " °");
        Set(P(StationPanel::SpacingH), Fixed(r.BeamwidthH, 2) + " °");
    }
    // A G/T of zero is shown as "N/A".
    Set(P(StationPanel::YagiGOverT), p.YagiGOverT == 0 ? "N/A" : Fixed(p.YagiGOverT, 2));
    {
        // The band the G/T figure is for: a catalogue entry's own band, else the band in use.
        const bool entry = p.CatalogueIndex > 0 && p.CatalogueIndex < kCatalogueRowCount &&
                           CatalogueTable[p.CatalogueIndex].kind == CatalogueRowKind::Entry;
        // The index must lie in 1..kCatalogueRowCount-1 and name an Entry row; index 0, heading
        // rows or an out-of-range index fall back to the frequency in use.
        const Real mhz = entry ? CatalogueTable[p.CatalogueIndex].bandMHz : L.Frequency;
        Set(P(StationPanel::YagiGOverTLabel), Fixed(mhz, 0) + " MHz");
    }

    {
        // A loss above 0 is in the station's noise budget at every band, so its
        // summary stays in sight (and opens the panel that clears it).
        const bool shown = p.AtmLoss > 0 && !c.view.AtmPanelOpen;
        // The summary stays hidden while the atmosphere panel is open, since that panel shows the
        // same loss.
        Set(P(StationPanel::AtmSummary),
            Text() << (s == Station::A ? "Hm Atmosphere -" : "Dx Atmosphere -") << Num{p.AtmLoss, 2} << " dB",
            Colour::Black, shown);
    }

    // Antenna blocks: the chosen one in the station's colour, the other neutral.
    const Colour stationColour = s == Station::A ? Colour::Blue : Colour::Green;
    // These blocks carry no text; only their colour marks which antenna type and which yagi source
    // is selected.
    Set(P(StationPanel::DishBlock), "", dish ? stationColour : Colour::Grey);
    Set(P(StationPanel::YagiBlock), "", yagi ? stationColour : Colour::Grey);
    Set(P(StationPanel::CataloguePanel), "", p.CatalogueYagi && yagi ? Colour::Green : Colour::Grey);
    // The reference panel uses blue, not grey, when not selected.
    Set(P(StationPanel::ReferencePanel), "", p.ReferenceYagi && yagi ? Colour::Green : Colour::Blue);

    // Feed Type Display.
    Set(P(StationPanel::FeedName), p.FeedName, Colour::Black, dish);
    // Each station keeps its own feed-display flag, looked up by its index.
    Set(P(StationPanel::FeedDisplay), "", Colour::Black, dish && c.view.FeedDisplayShown[idx(s)]);
    Set(P(StationPanel::FeedSpillPct), Text() << "Spill = " << Num{p.SpillPct, 1} << "%");
    Set(P(StationPanel::FeedDish), Text() << "Dish = " << Num{r.Gain, 2} << " dBi");
    Set(P(StationPanel::FeedEcho), Text() << "Echo  = " << Num{r.EchoSN, 1} << " dB");
    Set(P(StationPanel::FeedSunY), Text() << "Sun Y = " << Num{r.SunY, 1} << " dB");
    Set(P(StationPanel::FeedSpillK), Text() << "Spill = " << Num{p.SpillPct, 0} << " K");
    Set(P(StationPanel::FeedEffic), Text() << "Effic = " << Num{p.Efficiency, 1} << " %");
    // The focal length here is derived as f/D times the shown diameter: 0.4 × 3.0 gives "1.200"
    // with the length unit.
    Set(P(StationPanel::FeedFocalLength), Text() << "Focal length    " << Num{p.FocalRatio * p.DiamDisplay, 3} << p.LengthUnit);
    // A zero edge taper reads as not applicable rather than 0 dB.
    if (p.EdgeTaper == 0) Set(P(StationPanel::FeedEdgeTaper), "Edge Taper  N/A");
    else Set(P(StationPanel::FeedEdgeTaper), Text() << "Edge Taper   " << Num{p.EdgeTaper, 2} << " dB");
    Set(P(StationPanel::FeedAngle), Text() << "Feed Angle  " << Num{r.FeedAngle, 0} << "°");
    Set(P(StationPanel::FeedSpaceAtten), Text() << "Space Atten.    " << Num{r.SpaceAttenuation, 2} << " dB");
    // This panel is always hidden; only its text is kept current.
    Set(P(StationPanel::GroundShare), Fixed(p.GroundPct, 0) + "%", Colour::Black, false);
    // The two boxes carry "1" or "0" as their checked state and are always opposite; both show
    // only for a dish.
    Set(P(StationPanel::LinearPolBox), p.LinearPol ? "1" : "0", Colour::Black, dish);
    Set(P(StationPanel::CircularPolBox), p.LinearPol ? "0" : "1", Colour::Black, dish);

    // Engineering view.
    Set(P(StationPanel::EngSpillPct), Text() << "Spill = " << Num{p.SpillPct, 1} << "%");
    Set(P(StationPanel::EngSpillK), Text() << "Spill = " << Num{r.SpillK, 1} << "K");
    Set(P(StationPanel::EngFeedName), p.FeedName);
    Set(P(StationPanel::EngDish), Text() << "Dish = " << Num{r.Gain, 2} << " dBi");
    Set(P(StationPanel::EngEcho), Text() << "Echo  = " << Num{r.EchoSN, 1} << " dB");
    if (p.EdgeTaper == 0) Set(P(StationPanel::EngEdgeTaper), "Edge Taper is N/A");
    else Set(P(StationPanel::EngEdgeTaper), Text() << "Edge Taper     " << Num{p.EdgeTaper, 2} << " dB");
    Set(P(StationPanel::EngSunY), Text() << "Sun Y = " << Num{r.SunY, 1} << " dB");
}

void PresentLink(Calculator& c) {
    const LinkParams& L = c.link;
    DisplayModel& d = c.display;
    const int res = std::clamp(L.Resolution, 0, 3);
    const StationResults& ra = c.res(Station::A);
    const StationResults& rb = c.res(Station::B);

    Set(d[LinkPanel::RadarEq], Db(c.moon.RadarTermDb, 2));
    // A planet as the echo target reads in red (the planet window sets it).
    Set(d[LinkPanel::EchoTarget], Text() << EchoTargetName(L.ReflectivityMode) << " return Loss",
        L.ReflectivityMode > 0 ? Colour::Red : Colour::Black);
    Set(d[LinkPanel::MoonLoss], Db(L.PathLoss, 2));
    d[LinkPanel::MoonLoss].hint = "Selected Source path aperture loss .. reflectivity 6.5% .. at frquency selected";

    // A mesh problem at either station spoils both cross paths, so both texts become the same red
    // warning.
    const bool meshError = MeshWarningVisible(c, Station::A) || MeshWarningVisible(c, Station::B);
    const bool crossShown = !c.view.AtmPanelOpen;
    if (meshError) {
        Set(d[LinkPanel::CrossBtoA], "Gain is now in error due to unsuitable mesh size", Colour::Red, crossShown);
        Set(d[LinkPanel::CrossAtoB], "Gain is now in error due to unsuitable mesh size", Colour::Red, crossShown);
    } else {
        // Width 4 right-aligns the cross S/N, e.g. 5.3 at one decimal becomes " 5.3", so the two
        // lines line up.
        Set(d[LinkPanel::CrossBtoA], Text() << "Dx Station as received at Home Station  " << Num{ra.CrossSN, res, 4} << " dB",
            Colour::Black, crossShown);
        Set(d[LinkPanel::CrossAtoB], Text() << "Home Station as received at Dx Station  " << Num{rb.CrossSN, res, 4} << " dB",
            Colour::Black, crossShown);
    }
    // PresentDxFigures sets the CurrentDistance hint, while its text is set further down; the two
    // are separate fields, so the order between them does not matter.
    PresentDxFigures(c);
    Set(d[LinkPanel::AtmPrompt], "Do you wish to apply Atmospheric Attenuation correction ?", Colour::Black,
        c.view.AtmPromptVisible);
    Set(d[LinkPanel::AtmPanel], "", Colour::Black, c.view.AtmPanelOpen);
    Set(d[LinkPanel::AtmPanelA], Db(c.st(Station::A).AtmLoss, 2), Colour::Black, c.view.AtmPanelOpen);
    Set(d[LinkPanel::AtmPanelB], Db(c.st(Station::B).AtmLoss, 2), Colour::Black, c.view.AtmPanelOpen);
    // The atmosphere panel shows the cross S/N with two decimals, independent of the resolution
    // setting.
    Set(d[LinkPanel::AtmPanelCrossBtoA], Db(ra.CrossSN, 2), Colour::Black, c.view.AtmPanelOpen);
    Set(d[LinkPanel::AtmPanelCrossAtoB], Db(rb.CrossSN, 2), Colour::Black, c.view.AtmPanelOpen);

    if (L.MoonNoiseIncluded) {
        Set(d[LinkPanel::MoonNoiseIndicator], "", Colour::Grey);
        Set(d[LinkPanel::MoonNoiseLabel], "Moon noise included", Colour::DarkGrey);
    } else {
        // With moon noise excluded the label is always red, but the indicator stays grey when the
        // path loss is above 320.
        Set(d[LinkPanel::MoonNoiseIndicator], "", L.PathLoss > 320 ? Colour::Grey : Colour::Red);
        Set(d[LinkPanel::MoonNoiseLabel], "Moon noise excluded", Colour::Red);
    }
    d[LinkPanel::MoonNoiseIndicator].hint = "Moon Noise included in calculation (gray default), excluded red.";

    // The clamp keeps the array index in range for any stored noise source.
    Set(d[LinkPanel::NoiseSourceName], kNoiseSourceItems[std::clamp(L.NoiseSource, 0, 6)]);
    Set(d[LinkPanel::SourceFlux], Fixed(L.SourceFlux, 0) + (L.NoiseSource == 6 ? " K" : " Jy"));

    // The aperture method holds only at 144 and 432 MHz and within its gain range.
    {
        const Real f = L.Frequency;
        const Real G = ra.Gain;
        std::string_view caption = " Brask Aperture Y Factor  ";
        bool captionShown = true, valueShown = true, noteShown = false;
        // At 432 MHz the caption becomes a range warning outside 26–33 dBi and the value is
        // hidden; 144 MHz does the same for 18–26 dBi. Any other frequency hides both and shows
        // the method note instead: e.g. 1296 MHz.
        if (f == 432 && (G < 26 || G > 33)) {
            caption = "Outside Brask Ae Gain range (26-33dbi)";
            valueShown = false;
        } else if (f == 144 && (G < 18 || G > 26)) {
            caption = "Outside Brask Ae Gain range (18-26 dbi)";
            valueShown = false;
        } else if (f != 144 && f != 432) {
            captionShown = valueShown = false;
            noteShown = true;
        }
        // Source 3 is checked after the band tests and can only hide more or add the note: at 144,
        // 222 or 432 it hides the caption and value, and above 432 it shows the note.
        if (L.NoiseSource == 3) {
            if (f > 432) noteShown = true;
            if (f == 144 || f == 222 || f == 432) captionShown = valueShown = false;
        }
        Set(d[LinkPanel::ApertureCaption], caption, Colour::Black, captionShown);
        Set(d[LinkPanel::ApertureY], Db(c.yf.ApertureY, 1), Colour::Black, valueShown);
        Set(d[LinkPanel::MethodNote],
            "Aperture source calculations are only valid at 144 and 432 MHz. Use point sources from 1296 MHz up.",
            Colour::Black, noteShown);
    }
    Set(d[LinkPanel::PointSourceY], Db(c.yf.PointY, res));
    Set(d[LinkPanel::YPanelTSky], Kelvin(L.TSky, 0));
    // The Y-panel TSys is station A's, grouped with the resolution's decimals.
    Set(d[LinkPanel::YPanelTSys], Grouped(ra.TSys, res) + " K");

    {
        // theta converts the stored arc-minutes to degrees: 31.5 gives 0.525°, and the split gives
        // 31` and 30.0".
        const Real theta = L.MoonAngDiam / 60;
        const Real totalSec = L.MoonAngDiam * 60;
        const Real minutes = std::floor(L.MoonAngDiam);
        Set(d[LinkPanel::MoonAngSize], Text() << Num{theta, 3} << "° " << Num{minutes, 0} << "`"
                                              << Num{totalSec - minutes * 60, 1} << "\"");
    }
    // The flux density is scaled by 1e22 before being written with two decimals.
    Set(d[LinkPanel::MoonFlux], "Sv = " + Fixed(ra.MoonFluxDensity * 1e22L, 2));
    Set(d[LinkPanel::MoonTemp], Grouped(L.MoonTemp, 0) + " K", L.PhaseManual ? Colour::Red : Colour::Black);
    const bool metric = c.st(Station::A).Metric;
    const bool distanceRed = c.moon.DistanceLabelRed;
    Set(d[LinkPanel::MoonDistance], DistanceText(L.MoonDistance, metric), distanceRed ? Colour::Red : Colour::Black);
    Set(d[LinkPanel::CurrentDistance], DistanceText(c.moon.CurrentDistance, metric));
    // The slider position is passed as text; the slider can be moved only while the path loss is
    // below 320 and the Moon is the target (mode 0).
    Set(d[LinkPanel::MoonDistanceSlider], std::to_string(c.moon.SliderPosition));
    d[LinkPanel::MoonDistanceSlider].enabled = L.PathLoss < 320 && L.ReflectivityMode == 0;
    Set(d[LinkPanel::MoonPhase], "Phase " + Fixed(L.MoonPhase, 2));
    Set(d[LinkPanel::MoonIllumination], "Illum " + Fixed(c.moon.Illumination, 1) + " %");
    Set(d[LinkPanel::MoonQuarter], Text() << c.moon.Quarter << " Quarter");
    // The phase fraction is shown as an angle: 0.5 becomes "P Angle 180°".
    Set(d[LinkPanel::MoonPhaseAngle], "P Angle " + Fixed(L.MoonPhase * 360, 0) + "°");
    Set(d[LinkPanel::PhaseOverride], Fixed(L.MoonPhaseAngle, 0) + "°", Colour::Black, L.PhaseManual);
    Set(d[LinkPanel::MoonDeclination], "Dec. " + Fixed(c.moon.Declination, 2) + " °");
    Set(d[LinkPanel::Welcome], "", Colour::Black, c.view.WelcomeFlag);
    Set(d[LinkPanel::Multiplier], "  x 10 Multiplier", L.Multiplier ? Colour::Yellow : Colour::Black);
    d[LinkPanel::Multiplier].hint = "Data input multiplier";
    Set(d[LinkPanel::BandRow6], BandLabel(6, L.SubBand));
    Set(d[LinkPanel::BandRow7], BandLabel(7, L.SubBand));
    Set(d[LinkPanel::BandRow13], BandLabel(13, L.SubBand));
    Set(d[LinkPanel::BandRow14], BandLabel(14, L.SubBand));
    const LinkPanel subPanels[] = {LinkPanel::SubBand2304, LinkPanel::SubBand3456, LinkPanel::SubBand406,
                                   LinkPanel::SubBand2295};
    // Only text and hint are written, so these four panels keep whatever colour and visibility
    // they already had.
    for (int i = 0; i < 4; ++i) {
        d[subPanels[i]].text = BandLabel(kSubBandRow[i], L.SubBand);
        d[subPanels[i]].hint = SubBandHint(i, L);
    }
    Set(d[LinkPanel::UserFrequency], "Click to enter a User Frequency");
    Set(d[LinkPanel::CatalogueList], "", Colour::Black, c.view.CatalogueOpen);
    // A non-empty status caption wins, then the interpolation note, then the data origin in green.
    if (!c.flux.statusCaption.empty()) Set(d[LinkPanel::FluxCaption], c.flux.statusCaption, Colour::Blue);
    else if (c.flux.interpolated) Set(d[LinkPanel::FluxCaption], "Interpolated sfu data.", Colour::Blue);
    else Set(d[LinkPanel::FluxCaption], c.view.FluxOrigin, Colour::Green);
}

}  // namespace

// The flag is read when the Welcome panel is presented, so recalculating right after storing it
// brings the display up to date.
void SetWelcomeFlag(Calculator& c, bool shown) {
    c.view.WelcomeFlag = shown;
    Recalculate(c);
}

// Station A's results in the measurement texts always use fixed decimals (one, and two for the
// Moon), independent of the resolution setting.
std::array<std::string, 4> MeasurementCalculatedTexts(const Calculator& c) {
    const StationResults& r = c.res(Station::A);
    return {"Echo   " + Fixed(r.EchoSN, 1) + " dB", "Ground " + Fixed(r.YGround, 1) + " dB",
            "Sun    " + Fixed(r.SunY, 1) + " dB", "Moon   " + Fixed(r.MoonY, 2) + " dB"};
}

// Both station panel sets are written first, then the link panels, which read both stations'
// results and the display state.
void PresentResults(Calculator& c) {
    PresentStation(c, Station::A);
    PresentStation(c, Station::B);
    PresentLink(c);
}

}  // namespace moonrig
