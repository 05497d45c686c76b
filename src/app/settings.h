#pragma once
// The settings file "EcholabS.ini" in the program directory: the main
// window's placement and six reserved flags, in the section "placement".
// This class owns every key; the defaults are those of SettingsValues.
// Flags are written as 1 and 0. Keys it does not know, in any section,
// survive a save.
#include <QString>
#include <QStringList>

#include "files/settings_values.h"

namespace moonrig::app {

class Settings {
public:
    static constexpr const char* kFileName = "EcholabS.ini";

    // The settings file of a program directory.
    static QString pathIn(const QString& programDir);

    explicit Settings(QString filePath);

    // Reads every key; a missing file or a missing or unreadable key gives
    // the default, and for the six flags the value held in `current`.
    SettingsValues load(const SettingsValues& current = {}) const;

    // Writes the four placement integers and the six flags. Returns what
    // went wrong, empty on success.
    QString save(const SettingsValues& values) const;

    // The two bulletin addresses, keys "NOAA" and "IPS" in the section "flux":
    // the NOAA site the product page is asked of, and the Learmonth page. A
    // missing key or one that is not an http(s) address gives the public
    // service's. The program never writes them; a user adds them by hand.
    QString noaaAddress() const;
    QString ipsAddress() const;

    const QString& filePath() const { return path_; }

    // The addresses of the eleven feed-group documents ("FeedLinks" section, keys Link0..Link10).
    // A missing key, or one that is not an absolute address, gives our help page in the program
    // directory.
    QStringList feedLinks(const QString& programDir) const;

private:
    QString path_;
};

}  // namespace moonrig::app
