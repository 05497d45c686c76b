#pragma once
// The planet window's table: for the seven planets from Mercury to Neptune
// their azimuth and elevation from the home station, distance, radar return
// loss at the band frequency and round-trip echo delay; and the texts of
// its date panels.
//
// Planet sizes are the IAU mean diameters (twice the mean radii of the IAU
// Working Group on Cartographic Coordinates and Rotational Elements, 2015
// report, Archinal et al. 2018). A planet is a sphere of reflectivity 0.1 to
// the radar equation, so its equatorial or polar diameter would not do: the
// mean one is the sphere of the same volume.
#include <array>
#include <string>

#include "astro/sky_positions.h"
#include "astro/time.h"

namespace moonrig::astro {

constexpr int kPlanetRows = 7;   // Mercury .. Neptune
constexpr double kPlanetReflectivity = 0.1;
// The astronomical unit (IAU 2012), km.
constexpr double kAstronomicalUnitKm = 149597870.7;
// One-way light time over one astronomical unit, hours (499.005 s).
constexpr double kLightHoursPerAu = 0.1386;

// Mean diameter of a planet, km.
double PlanetMeanDiameterKm(Planet p);

struct PlanetRowResult {
    Planet planet = Planet::Mercury;
    const char* name = "";
    double azimuthDeg = 0;        // rounded to two decimals
    double elevationDeg = 0;      // rounded to two decimals
    double distanceAu = 0;
    double distanceKm = 0;
    double returnLossDb = 0;      // at the window's frequency
    double reflectionTermDb = 0;  // 10 log10(4 d^2 / (D/2)^2), d and D in metres
    long echoDelayS = 0;          // round trip, whole seconds
    bool belowHorizon = false;    // elevation below 0: silver cells

    // The cells as the window shows them.
    std::string AzimuthText() const;
    std::string ElevationText() const;
    std::string DistanceText() const;     // whole km
    std::string ReturnLossText() const;   // one decimal
    std::string EchoDelayText() const;    // "h Hrs m min s sec" or nine blanks + "m min s sec"
};

// Radar return loss (dB) of a sphere of diameter diameterKm at distanceKm,
// reflectivity 0.1, at frequencyMHz: free space both ways and the radar
// cross-section of the sphere.
double PlanetReturnLossDb(double distanceKm, double diameterKm, double frequencyMHz, double* reflectionTermDb = nullptr);

// The round trip in whole seconds of the one-way light time in hours, as the
// window reckons it: the one-way time split into hours, minutes and seconds,
// doubled and rounded.
long EchoDelaySeconds(double oneWayHours);
std::string EchoDelayText(long roundTripS);

PlanetRowResult PlanetRow(Planet p, const UtcTime& utc, double homeLatDeg, double homeLonDeg, double frequencyMHz);
std::array<PlanetRowResult, kPlanetRows> PlanetTable(const UtcTime& utc, double homeLatDeg, double homeLonDeg,
                                                     double frequencyMHz);

// "UTC ...  13 Dec 2026 ... 0435:07" and "Local ...  ..." as the planet window
// heads its table.
std::string PlanetWindowTimeText(const char* prefix, const DateTime& t);

}  // namespace moonrig::astro
