#include "link/calculator.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>

#include "antenna/antenna.h"
#include "astro/ephemeris.h"
#include "link/engine.h"

namespace moonrig {

const char* promptTypeName(PromptType t) {
    switch (t) {
    case PromptType::Information: return "information";
    case PromptType::Warning: return "warning";
    case PromptType::Confirmation: return "confirmation";
    }
    return "information";
}

const char* promptAnswerName(PromptAnswer a) {
    switch (a) {
    case PromptAnswer::Ok: return "ok";
    case PromptAnswer::Yes: return "yes";
    case PromptAnswer::No: return "no";
    }
    return "ok";
}

CivilTime Calculator::nowUtc() const {
    if (clockUtc) return clockUtc();
    // The system clock of this platform already runs in UTC.
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return CivilTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                     static_cast<double>(tm.tm_sec)};
}

PromptAnswer Calculator::ask(const Prompt& p) {
    if (prompter) return prompter->ask(p);
    return p.buttons == PromptButtons::Ok ? PromptAnswer::Ok : p.safeAnswer;
}

void Calculator::warn(const std::string& text) {
    Prompt p;
    p.type = PromptType::Warning;
    p.buttons = PromptButtons::Ok;
    p.text = text;
    ask(p);
}

MoonReading StandInMoonReading(const CivilTime&, double) {
    return MoonReading{};
}

namespace {

astro::Observer HomeObserver(const HomeData& home) {
    return {static_cast<double>(home.HomeLat), static_cast<double>(home.HomeLon), static_cast<double>(home.HomeHeight)};
}

MoonReading ReadingOf(const astro::MoonSunState& m) {
    MoonReading r;
    r.distanceKm = m.GetDistance();
    r.illuminationPct = m.GetMoonIllum();
    r.phase = m.GetMoonPhase();
    r.quarterName = m.GetQuarter();
    r.declinationDeg = m.GetDecTopo();
    r.angularDiameterDeg = m.GetAngularDiam();
    return r;
}

}  // namespace

MoonReading EphemerisMoonReading(const HomeData& home, const CivilTime& utc, double frequencyMHz) {
    return ReadingOf(astro::compute(HomeObserver(home), utc, astro::Body::Moon, frequencyMHz));
}

void UseEphemeris(Calculator& c) {
    // A band change refreshes the Moon twice within one second of the clock:
    // the reading for the same instant, place and frequency is used again, and
    // a new instant takes the Earth's orbit from a cache of the calculator's own.
    struct Last {
        astro::SunCache sun;
        bool known = false;
        CivilTime utc;
        double frequencyMHz = 0;
        astro::Observer at;
        MoonReading reading;
    };
    auto last = std::make_shared<Last>();
    c.moonEphemeris = [&c, last](const CivilTime& utc, double frequencyMHz) {
        const astro::Observer at = HomeObserver(c.home);
        Last& l = *last;
        if (!l.known || !(l.utc == utc) || l.frequencyMHz != frequencyMHz || !(l.at == at)) {
            l.reading = ReadingOf(astro::compute(at, utc, astro::Body::Moon, frequencyMHz, l.sun));
            l.known = true;
            l.utc = utc;
            l.frequencyMHz = frequencyMHz;
            l.at = at;
        }
        return l.reading;
    };
}

void InitialiseStartState(Calculator& c) {
    c.link = LinkParams{};
    c.stations = {StationParams{}, StationParams{}};
    c.results = {StationResults{}, StationResults{}};
    c.flux = FluxState{};
    c.yf = YFactorState{};
    c.moon = MoonState{};
    c.view = ViewState{};
    c.moon.SliderPosition = SliderPositionForDistance(c.link.MoonDistance);   // where 384,400 km is
    UpdateTSkyLimits(c.link);
    for (Station s : {Station::A, Station::B}) c.st(s).SpillAdjust = 0;
    c.st(Station::A).SpillPct = 1.0L;
    c.link.Reflectivity = 0.065L;
    c.link.MoonNoiseIncluded = true;
    c.view.AtmPanelOpen = false;
    EvaluateSources(c);
    EvaluateMesh(c, Station::A);
    EvaluateMesh(c, Station::B);
    ComputePathLoss(c);
    Recalculate(c);
}

}  // namespace moonrig
