#include "settings.h"

#include <QDir>
#include <QSettings>
#include <QUrl>

#include "flux/download.h"

#include <iterator>
#include <tuple>

namespace moonrig::app {
namespace {

const QString kSection = QStringLiteral("placement");
const QString kLeft = QStringLiteral("Left");
const QString kTop = QStringLiteral("Top");
const QString kWidth = QStringLiteral("Width");
const QString kHeight = QStringLiteral("Height");
// In the order of SettingsValues::reservedFlags.
const char* const kFlagKeys[] = {"warning245", "warning410", "warning610", "warning1415", "warning4995", "warning8800"};
static_assert(std::size(kFlagKeys) == std::tuple_size_v<decltype(SettingsValues::reservedFlags)>);

int ReadInt(const QSettings& s, const QString& key, int fallback) {
    bool ok = false;
    const int v = s.value(key).toString().trimmed().toInt(&ok);
    return ok ? v : fallback;
}

bool ReadFlag(const QSettings& s, const QString& key, bool fallback) {
    const QString v = s.value(key).toString().trimmed();
    bool ok = false;
    const int n = v.toInt(&ok);
    if (ok) return n != 0;
    if (v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    return fallback;
}

const QString kNoaaKey = QStringLiteral("flux/NOAA");
const QString kIpsKey = QStringLiteral("flux/IPS");

QString ReadAddress(const QSettings& s, const QString& key, const QString& fallback) {
    const QUrl url(s.value(key).toString().trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return fallback;
    return url.toString();
}

}  // namespace

QString Settings::noaaAddress() const {
    return ReadAddress(QSettings(path_, QSettings::IniFormat), kNoaaKey, QLatin1String(kDefaultNoaaBase));
}

QString Settings::ipsAddress() const {
    return ReadAddress(QSettings(path_, QSettings::IniFormat), kIpsKey, QLatin1String(kDefaultIpsUrl));
}

QString Settings::pathIn(const QString& programDir) { return QDir(programDir).filePath(QLatin1String(kFileName)); }

Settings::Settings(QString filePath) : path_(std::move(filePath)) {}

SettingsValues Settings::load(const SettingsValues& current) const {
    const SettingsValues defaults;
    SettingsValues v = current;
    QSettings s(path_, QSettings::IniFormat);
    s.beginGroup(kSection);
    v.placement.Left = ReadInt(s, kLeft, defaults.placement.Left);
    v.placement.Top = ReadInt(s, kTop, defaults.placement.Top);
    v.placement.Width = ReadInt(s, kWidth, defaults.placement.Width);
    v.placement.Height = ReadInt(s, kHeight, defaults.placement.Height);
    for (std::size_t i = 0; i < v.reservedFlags.size(); ++i)
        v.reservedFlags[i] = ReadFlag(s, QLatin1String(kFlagKeys[i]), current.reservedFlags[i]);
    s.endGroup();
    return v;
}

QString Settings::save(const SettingsValues& v) const {
    // QSettings reads the whole file first, so keys we do not write stay.
    QSettings s(path_, QSettings::IniFormat);
    s.beginGroup(kSection);
    s.setValue(kLeft, v.placement.Left);
    s.setValue(kTop, v.placement.Top);
    s.setValue(kWidth, v.placement.Width);
    s.setValue(kHeight, v.placement.Height);
    for (std::size_t i = 0; i < v.reservedFlags.size(); ++i)
        s.setValue(QLatin1String(kFlagKeys[i]), v.reservedFlags[i] ? 1 : 0);
    s.endGroup();
    s.sync();
    switch (s.status()) {
    case QSettings::NoError: return {};
    case QSettings::AccessError: return QStringLiteral("Could not write the settings file \"%1\".").arg(path_);
    case QSettings::FormatError: return QStringLiteral("The settings file \"%1\" could not be read.").arg(path_);
    }
    return {};
}

QStringList Settings::feedLinks(const QString& programDir) const {
    QSettings s(path_, QSettings::IniFormat);
    QStringList out;
    for (int i = 0; i < 11; ++i) {
        const QString fallback =
            QUrl::fromLocalFile(QDir(programDir).absoluteFilePath(QString("help/feeds/feeds%1.html").arg(i, 2, 10, QChar('0'))))
                .toString();
        const QString v = s.value(QString("FeedLinks/Link%1").arg(i)).toString().trimmed();
        const QUrl url(v, QUrl::StrictMode);
        out << (url.isValid() && !url.isRelative() ? v : fallback);
    }
    return out;
}

}  // namespace moonrig::app
