#include "moonwin_settings.h"

#include <QSettings>

#include <cmath>

namespace moonrig::app {

namespace {
double Within(const QSettings& s, const char* key, double def, double lo, double hi) {
    bool ok = false;
    const double v = s.value(key).toString().toDouble(&ok);
    return ok && std::isfinite(v) && v >= lo && v <= hi ? v : def;
}
}  // namespace

MoonwinValues LoadMoonwin(const QString& settingsFile) {
    QSettings s(settingsFile, QSettings::IniFormat);
    MoonwinValues d, v;
    v.dxLatDeg = Within(s, "dx/Latitude", d.dxLatDeg, -90, 90);
    v.dxLonDeg = Within(s, "dx/Longitude", d.dxLonDeg, -180, 180);
    v.dxHeightM = Within(s, "dx/Height", d.dxHeightM, -500, 100000);
    v.homeMinElDeg = Within(s, "dx/HomeMinElevation", d.homeMinElDeg, 0, 90);
    v.dxMinElDeg = Within(s, "dx/DxMinElevation", d.dxMinElDeg, 0, 90);
    v.includeSpatialPol = Within(s, "dx/IncludeSpatialPolarisation", 0, 0, 1) == 1;
    v.rotatorEnabled = Within(s, "rotator/Enabled", 0, 0, 1) == 1;
    const QString host = s.value("rotator/Host", d.rotatorHost).toString().trimmed();
    v.rotatorHost = host.isEmpty() ? d.rotatorHost : host;
    v.rotatorPort = static_cast<int>(Within(s, "rotator/Port", d.rotatorPort, 1, 65535));
    v.deadBandDeg = Within(s, "rotator/DeadBand", d.deadBandDeg, 0, 30);
    v.minIntervalS = Within(s, "rotator/MinInterval", d.minIntervalS, 0, 3600);
    return v;
}

void SaveMoonwin(const QString& settingsFile, const MoonwinValues& v) {
    QSettings s(settingsFile, QSettings::IniFormat);
    s.setValue("dx/Latitude", QString::number(v.dxLatDeg, 'f', 6));
    s.setValue("dx/Longitude", QString::number(v.dxLonDeg, 'f', 6));
    s.setValue("dx/Height", QString::number(v.dxHeightM, 'f', 0));
    s.setValue("dx/HomeMinElevation", QString::number(v.homeMinElDeg, 'f', 1));
    s.setValue("dx/DxMinElevation", QString::number(v.dxMinElDeg, 'f', 1));
    s.setValue("dx/IncludeSpatialPolarisation", v.includeSpatialPol ? 1 : 0);
    s.setValue("rotator/Enabled", v.rotatorEnabled ? 1 : 0);
    s.setValue("rotator/Host", v.rotatorHost);
    s.setValue("rotator/Port", v.rotatorPort);
    s.setValue("rotator/DeadBand", QString::number(v.deadBandDeg, 'f', 1));
    s.setValue("rotator/MinInterval", QString::number(v.minIntervalS, 'f', 1));
    s.sync();
}

}  // namespace moonrig::app
