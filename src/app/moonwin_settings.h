#pragma once
// The Dx station's position, the window planner's limits and the rotator
// connection, kept in the settings file beside the placement keys (sections
// "dx" and "rotator"; the placement class keeps keys it does not know). Every
// value read is held to the domain of the control that sets it; one outside
// it gives the default.
#include <QString>

namespace moonrig::app {

struct MoonwinValues {
    double dxLatDeg = 42.354167;     // FN42ei
    double dxLonDeg = -71.625;
    double dxHeightM = 0;
    double homeMinElDeg = 5;
    double dxMinElDeg = 5;
    bool includeSpatialPol = false;
    bool rotatorEnabled = false;     // pointing is off until the user turns it on
    QString rotatorHost = "127.0.0.1";
    int rotatorPort = 4533;
    double deadBandDeg = 2;
    double minIntervalS = 5;
};

MoonwinValues LoadMoonwin(const QString& settingsFile);
void SaveMoonwin(const QString& settingsFile, const MoonwinValues& v);

}  // namespace moonrig::app
