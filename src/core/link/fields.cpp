/*
 * Lets the command line and tests read and set the calculator's inputs by name, as if a control
 * had been used. Three static tables pair each member of LinkParams, StationParams and
 * StationResults with its name. A "Scope.Field" address is split into its parts, and the value
 * text is checked for number form and domain. SetFieldByControl then writes the value and runs the
 * same chain of operations the matching control runs, ending in Recalculate. StepFieldByControl
 * does the same for spin buttons, and FieldValueText turns a member back into text.
 */
#include "link/fields.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "antenna/antenna.h"
#include "link/engine.h"
#include "link/internal.h"

namespace moonrig {

// The stringised member name is the table key, so a field's name always matches its member's name;
// the macros are undefined once the three tables are built.
#define LF(name) Field<LinkParams>{#name, &LinkParams::name}
#define SF(name) Field<StationParams>{#name, &StationParams::name}
#define RF(name) Field<StationResults>{#name, &StationResults::name}

// The function-local static is built on the first call and then shared, so each later call returns
// the same vector without building it again.
const std::vector<Field<LinkParams>>& LinkFields() {
    static const std::vector<Field<LinkParams>> f{
        LF(Frequency), LF(BandIndex), LF(Wavelength), LF(TSky), LF(TSkyMin), LF(TSkyMax), LF(QuietSource),
        LF(NoiseSource), LF(SourceFlux), LF(SolarFlux), LF(SolarFluxAtFreq), LF(MoonDistance), LF(MoonDiameter),
        LF(ReflectivityMode), LF(Reflectivity), LF(PathLoss), LF(MoonAngDiam), LF(MoonTemp), LF(MoonPhase),
        LF(MoonPhaseAngle), LF(PhaseManual), LF(SunDiam), LF(MoonNoiseIncluded), LF(AtmosphereApplied),
        LF(NarrowBeamMask), LF(Resolution), LF(Multiplier),
    };
    return f;
}

const std::vector<Field<StationParams>>& StationFields() {
    static const std::vector<Field<StationParams>> f{
        SF(TxPower), SF(FeedLoss), SF(IsDish), SF(IsYagi), SF(DishDiam), SF(Efficiency), SF(SolidDish),
        SF(MeshWireDiam), SF(MeshSpacingHoriz), SF(MeshSpacingVert), SF(MeshLoss), SF(FeedthroughPct),
        SF(FeedthroughK), SF(FocalRatio), SF(FocalLength), SF(FocalLengthFixed), SF(Metric), SF(LinearPol),
        SF(SpillPct), SF(SpillAdjust), SF(SingleYagiDbd), SF(YagiCount), SF(ArrayDbi), SF(ArrayDbd),
        SF(ReferenceYagi), SF(CatalogueYagi), SF(StackIndex), SF(RefArray4Dbd), SF(StackSpacingE),
        SF(StackSpacingH), SF(YagiGOverT), SF(YagiTypeName), SF(CatalogueIndex), SF(TaRef), SF(YagiPickTarget),
        SF(CatalogueBand), SF(SideLobeK), SF(SideLobeWholeK), SF(LNANf), SF(LNALoss), SF(LNAGain), SF(LNARxLoss),
        SF(RxNF), SF(RxBandwidth), SF(GroundTemp), SF(GroundPct), SF(AtmLoss), SF(FeedType), SF(DiamDisplay),
        SF(LengthUnit), SF(FixedFocalLength), SF(MeshLeakH), SF(MeshLeakV), SF(MeshLeakCirc), SF(EdgeTaper),
        SF(FeedName), SF(LinEffOffset), SF(FeedEvalEnabled),
    };
    return f;
}

const std::vector<Field<StationResults>>& ResultFields() {
    static const std::vector<Field<StationResults>> f{
        RF(Gain), RF(GainDbd), RF(GainNumeric), RF(Beamwidth), RF(TxDbw), RF(FeedPowerDbw), RF(FeedPowerW),
        RF(Eirp), RF(TAtm), RF(TAnt), RF(TLna), RF(TLnaLoss), RF(TRx), RF(RxDegradation), RF(TSys), RF(TSysDb),
        RF(RxDb), RF(GroundTeff), RF(YGround), RF(GOverT), RF(EffAperture), RF(SpillK), RF(MoonRatio),
        RF(BeamMoonRatio), RF(Kf), RF(Ks), RF(MoonY), RF(MoonK), RF(SunY), RF(NoiseFloor), RF(EchoSN),
        RF(NarrowBeamCorrection), RF(CrossSN), RF(BeamwidthE), RF(BeamwidthH),
    };
    return f;
}

#undef LF
#undef SF
#undef RF

// Only the form is checked here. "+.5", "12" and "1.5E-3" pass. ".", "+", "1e", "1e+" and "0x10"
// fail. A trailing "e" with no exponent digits is not consumed, so it leaves characters over and
// the text is refused.
std::optional<Real> ParseDecimalNumber(const std::string& text, std::string& why) {
    // Sign, digits with at most one decimal point, an optional exponent:
    // nothing else (no hexadecimal, no "inf" or "nan", no blanks).
    std::size_t i = 0, digits = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    }
    // An exponent counts only after at least one mantissa digit and only with at least one
    // exponent digit of its own; otherwise i stays at the 'e'.
    if (digits > 0 && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1, expDigits = 0;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j, ++expDigits;
        if (expDigits > 0) i = j;
    }
    if (digits == 0 || i != text.size()) {
        why = "is not a decimal number";
        return std::nullopt;
    }
    // errno is cleared first so that an ERANGE seen below comes from this strtold call.
    errno = 0;
    const Real v = std::strtold(text.c_str(), nullptr);
    // Beyond what a double holds either way: too large, or so small it would
    // be taken as 0 or lose its digits.
    const Real magnitude = std::fabs(v);
    // Refuses "1e400" whether long double holds it as a large finite value or returns infinity,
    // since either way it exceeds DBL_MAX.
    if (!std::isfinite(v) || magnitude > static_cast<Real>(DBL_MAX)) {
        why = "is too large a number";
        return std::nullopt;
    }
    // DBL_MIN is the smallest normal double, so "1e-310" is refused as well as "1e-400". An exact
    // "0" still passes.
    if (errno == ERANGE || (v != 0 && magnitude < static_cast<Real>(DBL_MIN))) {
        why = "is too small a number (it underflows)";
        return std::nullopt;
    }
    return v;
}

// Splits at the first dot only, so "A.AtmLossX0.1" gives scope A and field "AtmLossX0.1".
// "C.TxPower", "TxPower" and "A." all give nothing.
std::optional<FieldAddress> ParseFieldAddress(const std::string& text) {
    const auto dot = text.find('.');
    if (dot == std::string::npos) return std::nullopt;
    const std::string scope = text.substr(0, dot);
    FieldAddress a{FieldAddress::Scope::Link, text.substr(dot + 1)};
    if (scope == "A") a.scope = FieldAddress::Scope::A;
    else if (scope == "B") a.scope = FieldAddress::Scope::B;
    else if (scope != "Link") return std::nullopt;
    if (a.field.empty()) return std::nullopt;
    return a;
}

namespace {

// The reason text is dropped here; callers that report it use ParseDecimalNumber directly.
bool ParseReal(const std::string& v, Real& out) {
    std::string why;
    auto n = ParseDecimalNumber(v, why);
    if (!n) return false;
    out = *n;
    return true;
}

// The match is case-sensitive: "True" and "ON" are refused.
bool ParseBool(const std::string& v, bool& out) {
    if (v == "1" || v == "true" || v == "on" || v == "yes") { out = true; return true; }
    if (v == "0" || v == "false" || v == "off" || v == "no") { out = false; return true; }
    return false;
}

// Needs a whole value within ±1000000. "1e3" gives 1000; "2.5" and "2e7" are refused.
bool ParseInt(const std::string& v, int& out) {
    Real n;
    if (!ParseReal(v, n) || n != std::trunc(n) || n < -1000000 || n > 1000000) return false;
    out = static_cast<int>(n);
    return true;
}

// A linear search by name; it returns nullptr when the table lacks the name.
template <class Record>
const Field<Record>* FindField(const std::vector<Field<Record>>& fields, const std::string& name) {
    for (const auto& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

// Writes a parsed value into the member; returns an error text or empty.
template <class Record>
std::string Assign(Record& r, const FieldMember<Record>& m, const std::string& value) {
    if (auto p = std::get_if<Real Record::*>(&m)) {
        Real v;
        if (!ParseReal(value, v)) return "'" + value + "' is not a number";
        r.*(*p) = v;
    } else if (auto p = std::get_if<double Record::*>(&m)) {
        Real v;
        if (!ParseReal(value, v)) return "'" + value + "' is not a number";
        r.*(*p) = static_cast<double>(v);
    } else if (auto p = std::get_if<bool Record::*>(&m)) {
        bool v;
        if (!ParseBool(value, v)) return "'" + value + "' is not true or false";
        r.*(*p) = v;
    } else if (auto p = std::get_if<int Record::*>(&m)) {
        int v;
        if (!ParseInt(value, v)) return "'" + value + "' is not a whole number";
        r.*(*p) = v;
    } else if (auto p = std::get_if<std::string Record::*>(&m)) {
        r.*(*p) = value;
    }
    return {};
}

// An input with a domain takes only a number inside it; a value outside is
// refused rather than fed to the budget (no control can produce it either).
std::string CheckDomain(std::span<const NamedDomain> table, const std::string& field, const std::string& value) {
    const Domain* d = FindDomain(table, field);
    if (!d) return {};
    std::string why;
    const auto v = ParseDecimalNumber(value, why);
    if (!v) return field + "='" + value + "' " + why;
    if (!d->Contains(*v)) return field + "=" + value + " is out of range (" + d->Describe() + ")";
    return {};
}

// Used after any input whose control needs nothing beyond the driver.
void RunPlainInput(Calculator& c) {
    // The driver's own noise budget, after the gains, is the one that counts.
    Recalculate(c);
}

}  // namespace

// Help rows for the command line. Each row pairs an address pattern with the control it imitates
// and the operations that follow.
const std::vector<ControlHelp>& SetControls() {
    static const std::vector<ControlHelp> h{
        {"A.|B.GroundTemp", "Ambient temperature slider: noise budget, the station's mesh, recalculation"},
        {"A.|B.SolidDish", "Select Mesh or Solid Dish: mesh model, noise budget, recalculation"},
        {"A.|B.LinearPol", "polarisation box: mesh model, noise budget, recalculation"},
        {"A.|B.Metric", "Metric / Imperial button"},
        {"A.|B.FocalLengthFixed", "click on the f/D panel (fix the focal length)"},
        {"A.|B.MeshWireDiam, MeshSpacingHoriz, MeshSpacingVert", "mesh boxes: mesh model, noise budget, recalculation"},
        {"A.|B.DishDiam", "dish diameter: feed evaluation, recalculation, sources, aperture Y"},
        {"A.|B.FocalRatio", "f/D: feed evaluation, recalculation"},
        {"A.|B.SingleYagiDbd, StackIndex", "yagi gain and stack: stacking, quiet sky, recalculation"},
        {"A.|B.IsYagi, IsDish", "antenna kind: stacking or mesh model, noise budget, recalculation"},
        {"A.|B.<any other input>", "the input box: noise budget, recalculation"},
        {"Link.MoonDistance, MoonDiameter, ReflectivityMode", "path loss, recalculation"},
        {"Link.MoonSlider", "Change Moon Distance slider position 0..100"},
        {"Link.NoiseSource", "Noise Source (Hot): sources, aperture Y, recalculation"},
        {"Link.QuietSource", "Quiet Source (Cold): quiet sky, recalculation, aperture Y"},
        {"Link.MoonNoiseIncluded", "Moon noise switch"},
        {"Link.NarrowBeamMask", "narrow-beam boxes (1 = 24, 2 = 47, 4 = 77.5 GHz) and Close"},
        {"Link.Multiplier", "x 10 Multiplier button"},
        {"Link.Frequency", "the user frequency box (as --freq)"},
        {"Link.FluxMode", "flux mode: 0 observatories, 1 from the 10.7 cm flux, -1 held"},
        {"Link.MoonPhaseAngle", "phase-angle override: sets the angle by hand"},
        {"Link.<any other input>", "noise budget, recalculation"},
    };
    return h;
}

const std::vector<ControlHelp>& StepControls() {
    static const std::vector<ControlHelp> h{
        {"A.|B.TxPower, FeedLoss, LNANf, LNALoss, LNAGain, LNARxLoss, RxNF, RxBandwidth", "receiver and transmitter spin buttons"},
        {"A.|B.SpillPct", "spill spin button (SpillOverA / SpillOverB)"},
        {"A.|B.AtmLossX1, AtmLossX0.1, AtmLossX0.01", "atmosphere spin buttons (hints X 1, X 0.1, X 0.01)"},
        {"A.|B.DishDiam, FocalRatio", "Vary dish diameter, Vary Dish f/D"},
        {"A.|B.MeshWireDiam, MeshSpacingHoriz, MeshSpacingVert", "mesh spin buttons"},
        {"A.|B.SingleYagiDbd", "Vary Single Yagi Gain."},
        {"A.|B.StackIndex", "Select Number of Stacked yagis"},
        {"A.|B.Efficiency", "Vary Linear Efficiency"},
        {"Link.TSky", "Vary T Sky Only"},
        {"Link.MoonPhaseAngle", "phase-angle spin button (starts the override)"},
    };
    return h;
}

// Returns an empty string on success and an error text otherwise. In the Link branch the domain is
// checked before the field lookup, so MoonSlider and FluxMode, which are absent from LinkFields,
// are still range-checked and handled.
std::string SetFieldByControl(Calculator& c, const FieldAddress& a, const std::string& value) {
    if (a.scope == FieldAddress::Scope::Link) {
        const std::string& f = a.field;
        if (auto e = CheckDomain(kLinkInputDomains, f, value); !e.empty()) return e;
        if (f == "MoonSlider") {
            int pos;
            if (!ParseInt(value, pos)) return "MoonSlider takes 0..100";
            MoonDistanceSlider(c, pos);
            return {};
        }
        if (f == "FluxMode") {
            int m;
            if (!ParseInt(value, m)) return "FluxMode takes -1, 0 or 1";
            c.flux.mode = static_cast<FluxMode>(m);
            // The domain has already limited m to -1..1 before the cast.
            BandFluxByMode(c.flux, c.link, static_cast<double>(c.link.Frequency));
            RunPlainInput(c);
            return {};
        }
        // By now the domain check has accepted the number, so this rejects the forms the box
        // cannot take, such as "+144" or "1.44e2".
        if (f == "Frequency") {
            // What the box takes: digits and one decimal point.
            if (value.find_first_not_of("0123456789.") != std::string::npos)
                return "Frequency='" + value + "' is not what the frequency box takes (digits and one '.')";
            EnterUserFrequency(c, value);
            return {};
        }
        // Derived fields are refused even though they have table entries, because the driver would
        // overwrite them.
        const Field<LinkParams>* field = FindField(LinkFields(), f);
        if (!field || f == "Wavelength" || f == "PathLoss" || f == "TSkyMin" || f == "TSkyMax" || f == "SourceFlux" ||
            f == "BandIndex")
            return "unknown or computed field Link." + f;
        // Goes through the toggle only when the wanted state differs, so setting the current value
        // runs no recalculation.
        if (f == "MoonNoiseIncluded") {
            bool v;
            if (!ParseBool(value, v)) return "'" + value + "' is not true or false";
            if (v != c.link.MoonNoiseIncluded) ToggleMoonNoise(c);
            return {};
        }
        if (f == "Multiplier") {
            bool v;
            if (!ParseBool(value, v)) return "'" + value + "' is not true or false";
            if (v != c.link.Multiplier) ToggleMultiplier(c);
            return {};
        }
        // The mask's bits go to the three boxes: 5 selects 24 and 77.5 GHz, 2 selects 47 GHz
        // alone.
        if (f == "NoiseSource" || f == "QuietSource" || f == "NarrowBeamMask") {
            int v;
            if (!ParseInt(value, v)) return "'" + value + "' is not a whole number";
            if (f == "NoiseSource") SelectNoiseSource(c, v);
            else if (f == "QuietSource") SelectQuietSource(c, v);
            else SetNarrowBeamMask(c, v & 1, v & 2, v & 4);
            return {};
        }
        if (auto e = Assign(c.link, field->member, value); !e.empty()) return e;
        // These three feed the path loss, so it is recomputed before the driver runs.
        if (f == "MoonDistance" || f == "MoonDiameter" || f == "ReflectivityMode") {
            ComputePathLoss(c);
            Recalculate(c);
        } else if (f == "MoonPhaseAngle") {
            // Setting the angle by hand switches the manual phase on before the Moon data is
            // refreshed.
            c.link.PhaseManual = true;
            RefreshMoonData(c);
            RunPlainInput(c);
        } else if (f == "PhaseManual") {
            RefreshMoonData(c);
            RunPlainInput(c);
        } else {
            RunPlainInput(c);
        }
        return {};
    }

    // In the station branch the field lookup comes before the domain check, so an unknown name is
    // reported as unknown rather than as out of range.
    const Station s = a.scope == FieldAddress::Scope::A ? Station::A : Station::B;
    StationParams& p = c.st(s);
    const std::string& f = a.field;
    const Field<StationParams>* field = FindField(StationFields(), f);
    if (!field) return "unknown field " + std::string(s == Station::A ? "A." : "B.") + f;
    if (auto e = CheckDomain(kStationInputDomains, f, value); !e.empty()) return e;
    if (f == "GroundTemp") {
        Real v;
        if (!ParseReal(value, v)) return "'" + value + "' is not a number";
        SetGroundTemp(c, s, v);
        return {};
    }
    // Switches driven by a button: set the wanted state through the button.
    if (f == "SolidDish" || f == "Metric" || f == "FocalLengthFixed") {
        bool v;
        if (!ParseBool(value, v)) return "'" + value + "' is not true or false";
        const bool now = f == "SolidDish" ? p.SolidDish : f == "Metric" ? p.Metric : p.FocalLengthFixed;
        if (v != now) {
            if (f == "SolidDish") ToggleSolidMesh(c, s);
            else if (f == "Metric") ToggleMetric(c, s);
            else ToggleFixedFocalLength(c, s);
        }
        return {};
    }
    if (auto e = Assign(p, field->member, value); !e.empty()) return e;
    if (f == "LinearPol" || f == "MeshWireDiam" || f == "MeshSpacingHoriz" || f == "MeshSpacingVert") {
        EvaluateMesh(c, s);
        RunPlainInput(c);
    } else if (f == "DishDiam") {
        EvaluateFeed(c, s);
        Recalculate(c);
        EvaluateSources(c);
        ComputeApertureY(c);
    } else if (f == "FocalRatio" || f == "FeedType") {
        EvaluateFeed(c, s);
        Recalculate(c);
    } else if (f == "SingleYagiDbd" || f == "StackIndex") {
        ComputeStack(c, s);
        EvaluateQuietSky(c);
        Recalculate(c);
    } else if (f == "IsYagi" || f == "IsDish") {
        // The two flags are kept opposite whichever was set: "IsDish=false" makes IsYagi true, and
        // "IsYagi=false" makes IsDish true.
        const bool yagi = f == "IsYagi" ? p.IsYagi : !p.IsDish;
        p.IsYagi = yagi;
        p.IsDish = !yagi;
        if (yagi) ComputeStack(c, s);
        else EvaluateMesh(c, s);
        EvaluateQuietSky(c);
        RunPlainInput(c);
    } else {
        RunPlainInput(c);
    }
    return {};
}

// Link scope has only two spin buttons. For a station, a name in the Param table goes to
// StepParameter; the other spin buttons have their own step operations.
std::string StepFieldByControl(Calculator& c, const FieldAddress& a, StepDir d) {
    const std::string& f = a.field;
    if (a.scope == FieldAddress::Scope::Link) {
        if (f == "TSky") StepTSky(c, d);
        else if (f == "MoonPhaseAngle") {
            // Stepping the angle starts the override, just as setting it does.
            if (!c.link.PhaseManual) c.link.PhaseManual = true;
            StepPhaseAngle(c, d);
        } else return "Link." + f + " has no spin button";
        return {};
    }
    const Station s = a.scope == FieldAddress::Scope::A ? Station::A : Station::B;
    struct ParamName {
        std::string_view name;
        Param p;
    };
    // The atmosphere names keep their dots ("AtmLossX0.1"), which works because the address splits
    // only at the first dot.
    static constexpr ParamName kParams[] = {
        {"TxPower", Param::TxPower},     {"FeedLoss", Param::FeedLoss},     {"LNANf", Param::LNANf},
        {"LNALoss", Param::LNALoss},     {"LNAGain", Param::LNAGain},       {"LNARxLoss", Param::LNARxLoss},
        {"RxNF", Param::RxNF},           {"RxBandwidth", Param::RxBandwidth}, {"SpillPct", Param::Spill},
        {"AtmLossX1", Param::AtmLossX1}, {"AtmLossX0.1", Param::AtmLossX01}, {"AtmLossX0.01", Param::AtmLossX001},
    };
    for (const auto& pn : kParams) {
        if (pn.name == f) {
            StepParameter(c, s, pn.p, d);
            return {};
        }
    }
    if (f == "DishDiam") StepDishDiam(c, s, d);
    else if (f == "FocalRatio") StepFocalRatio(c, s, d);
    else if (f == "MeshWireDiam") StepMesh(c, s, MeshQuantity::WireDiam, d);
    else if (f == "MeshSpacingHoriz") StepMesh(c, s, MeshQuantity::SpacingHoriz, d);
    else if (f == "MeshSpacingVert") StepMesh(c, s, MeshQuantity::SpacingVert, d);
    else if (f == "SingleYagiDbd") StepSingleGain(c, s, d);
    else if (f == "StackIndex") StepStackCount(c, s, d);
    else if (f == "Efficiency") StepLinEff(c, s, d);
    else return std::string(s == Station::A ? "A." : "B.") + f + " has no spin button";
    return {};
}

// Reals are written with ten significant digits, booleans as "true" or "false", and text verbatim.
// A member of any other type gives an empty string.
template <class Record>
std::string FieldValueText(const Record& r, const FieldMember<Record>& m) {
    char buf[64];
    if (auto p = std::get_if<Real Record::*>(&m)) {
        std::snprintf(buf, sizeof buf, "%.10Lg", r.*(*p));
        return buf;
    }
    if (auto p = std::get_if<double Record::*>(&m)) {
        std::snprintf(buf, sizeof buf, "%.10g", r.*(*p));
        return buf;
    }
    if (auto p = std::get_if<bool Record::*>(&m)) return r.*(*p) ? "true" : "false";
    if (auto p = std::get_if<int Record::*>(&m)) return std::to_string(r.*(*p));
    if (auto p = std::get_if<std::string Record::*>(&m)) return r.*(*p);
    return {};
}

// Explicit instantiations for the three record types let other files call FieldValueText without
// seeing the template's body.
template std::string FieldValueText(const LinkParams&, const FieldMember<LinkParams>&);
template std::string FieldValueText(const StationParams&, const FieldMember<StationParams>&);
template std::string FieldValueText(const StationResults&, const FieldMember<StationResults>&);

}  // namespace moonrig
