/*
 * Builds the planet window's rows. Each row takes a planet's sky position from PlanetPosition,
 * converts its distance to kilometres, and derives a radar return loss at the given frequency and
 * a round-trip echo delay. Rows keep raw numbers, which only their Text methods format into cell
 * texts. PlanetTable fills one row per Planet value in enum order, and PlanetWindowTimeText
 * formats the date panels' headings.
 */
#include "astro/planets.h"

#include <cmath>
#include <cstdio>

namespace moonrig::astro {

namespace {
// Twice the IAU mean radii (km): Mercury 2439.4, Venus 6051.8, Mars 3389.5,
// Jupiter 69911, Saturn 58232, Uranus 25362, Neptune 24622; Pluto 1188.3.
constexpr double kMeanDiameterKm[] = {4878.8, 12103.6, 6779.0, 139822.0, 116464.0, 50724.0, 49244.0, 2376.6};

constexpr const char* kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "June",
                                        "July", "Aug", "Sept", "Oct", "Nov", "Dec"};

std::string Decimals(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}
}  // namespace

double PlanetMeanDiameterKm(Planet p) { return kMeanDiameterKm[static_cast<int>(p)]; }

double PlanetReturnLossDb(double distanceKm, double diameterKm, double frequencyMHz, double* reflectionTermDb) {
    // Guards: a distance, size or frequency of zero would break the logarithms.
    const double d = std::max(distanceKm, 1.0);
    const double D = std::max(diameterKm, 1e-3) * 1000;   // m
    const double f = std::max(frequencyMHz, 1e-3);
    const double dm = 1000 * d;
    // Example: d = 1000 km and D = 2 km give 4 x (1e6 m)^2 over (1000 m)^2 = 4e6, about 66.0 dB;
    // the loss then adds 20 log d + 20 log f + 32.45, and 10 dB for reflectivity 0.1.
    const double term = 10 * std::log10(4 * dm * dm / ((D / 2) * (D / 2)));
    if (reflectionTermDb) *reflectionTermDb = term;
    return 20 * std::log10(d) + 20 * std::log10(f) + 32.45 + term - 10 * std::log10(kPlanetReflectivity);
}

// Recombining the split gives the one-way seconds back up to floating error, so the result is
// about 7200 x oneWayHours rounded: 0.693 h is 0 h, 41 min and 34.8 s, which is 2494.8 s one way
// and 4990 s round trip.
long EchoDelaySeconds(double oneWayHours) {
    const double h = std::floor(oneWayHours);
    const double m = std::floor((oneWayHours - h) * 60);
    const double s = (oneWayHours - h) * 3600 - m * 60;
    return std::lround(2 * (h * 3600 + m * 60 + s));
}

// 4990 s gives 1 h, 23 min and 10 s, printed as "1 Hrs 23 min 10 sec"; under one hour the hours
// are replaced by nine blanks.
std::string EchoDelayText(long roundTripS) {
    const long h = roundTripS / 3600, m = roundTripS % 3600 / 60, s = roundTripS % 60;
    const std::string ms = std::to_string(m) + " min " + std::to_string(s) + " sec";
    return h >= 1 ? std::to_string(h) + " Hrs " + ms : "         " + ms;
}

std::string PlanetRowResult::AzimuthText() const { return Decimals(azimuthDeg, 2); }
std::string PlanetRowResult::ElevationText() const { return Decimals(elevationDeg, 2); }
// Rounded to whole km the same way SelectPlanetTarget stores MoonDistance, so the cell and the
// link budget show the same distance.
std::string PlanetRowResult::DistanceText() const { return Decimals(std::round(distanceKm), 0); }
std::string PlanetRowResult::ReturnLossText() const { return Decimals(returnLossDb, 1); }
std::string PlanetRowResult::EchoDelayText() const { return astro::EchoDelayText(echoDelayS); }

PlanetRowResult PlanetRow(Planet p, const UtcTime& utc, double homeLatDeg, double homeLonDeg, double frequencyMHz) {
    PlanetRowResult r;
    r.planet = p;
    r.name = PlanetName(p);
    const PlanetPlace place = PlanetPosition(p, utc, homeLatDeg, homeLonDeg);
    r.azimuthDeg = static_cast<double>(place.azimuthDeg);
    r.elevationDeg = static_cast<double>(place.elevationDeg);
    r.distanceAu = static_cast<double>(place.distanceAu);
    r.distanceKm = r.distanceAu * kAstronomicalUnitKm;
    r.returnLossDb = PlanetReturnLossDb(r.distanceKm, PlanetMeanDiameterKm(p), frequencyMHz, &r.reflectionTermDb);
    r.echoDelayS = EchoDelaySeconds(r.distanceAu * kLightHoursPerAu);
    r.belowHorizon = r.elevationDeg < 0;
    return r;
}

std::array<PlanetRowResult, kPlanetRows> PlanetTable(const UtcTime& utc, double homeLatDeg, double homeLonDeg,
                                                     double frequencyMHz) {
    std::array<PlanetRowResult, kPlanetRows> rows;
    for (int i = 0; i < kPlanetRows; ++i)
        rows[i] = PlanetRow(static_cast<Planet>(i), utc, homeLatDeg, homeLonDeg, frequencyMHz);
    return rows;
}

std::string PlanetWindowTimeText(const char* prefix, const DateTime& t) {
    char buf[96];
    // A month outside 1..12 prints as Jan rather than indexing past the month table.
    const int month = t.month >= 1 && t.month <= 12 ? t.month : 1;
    std::snprintf(buf, sizeof buf, "%s ...  %d %s %d ... %02d%02d:%02d", prefix, t.day, kShortMonths[month - 1], t.year,
                  t.hour, t.minute, static_cast<int>(t.second));
    return buf;
}

}  // namespace moonrig::astro
