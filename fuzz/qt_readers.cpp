/*
 * Fuzz readers for the settings file and .xlsx workbooks, the inputs that are read through Qt.
 * Each writes the input's bytes into its own scratch folder, hands the file to the program's
 * reader and returns an Outcome: whether the input was taken and the text of the first broken
 * rule, empty when none. The checks are on what the reader yields, such as bulletin and feed
 * addresses being followable, Moon-window and rotator values inside their controls' ranges, and
 * import progress only moving forward. QtReaders lists both readers under a name.
 */
#include "qt_readers.h"

#include <QUrl>
#include <cmath>

#include "antenna/reference_grid.h"
#include "flux/download.h"
#include "moonwin_settings.h"
#include "settings.h"
#include "workbook_xlsx.h"

namespace moonrig::fuzz {

namespace {

// An address the program would follow: absolute and valid.
bool Followable(const QString& address) {
    // A QUrl parse of the text; an address counts only when it parses and is not relative.
    const QUrl url(address);
    return url.isValid() && !url.isRelative();
}

// NaN and infinities fail isfinite; both bounds are inclusive.
bool Within(double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; }

}  // namespace

// The settings reader never refuses: every path returns accepted, and only the values the load
// yields are checked.
Outcome ReadSettingsFile(Input in) {
    const auto folder = ScratchFolder("settings");
    const QString file = QString::fromStdString(WriteInput(folder, app::Settings::kFileName, in).string());
    const app::Settings settings(file);
    const SettingsValues v = settings.load();
    (void)PlacementOnActivation(v.placement);
    for (const QString& a : {settings.noaaAddress(), settings.ipsAddress()})
        if (!Followable(a) || !(a.startsWith("http://") || a.startsWith("https://")))
            return {true, "a bulletin address \"" + a.toStdString() + "\" the downloader cannot follow"};
    const QStringList links = settings.feedLinks(QString::fromStdString(folder.string()));
    // Exactly eleven links are required; any other count is a fault before the addresses are
    // looked at.
    if (links.size() != 11) return {true, "not eleven feed document links"};
    for (const QString& a : links)
        if (!Followable(a)) return {true, "a feed document link \"" + a.toStdString() + "\" that is not an address"};
    const app::MoonwinValues m = app::LoadMoonwin(file);
    if (!Within(m.dxLatDeg, -90, 90) || !Within(m.dxLonDeg, -180, 180) || !Within(m.dxHeightM, -500, 100000) ||
        !Within(m.homeMinElDeg, 0, 90) || !Within(m.dxMinElDeg, 0, 90) || !Within(m.deadBandDeg, 0, 30) ||
        !Within(m.minIntervalS, 0, 3600) || m.rotatorPort < 1 || m.rotatorPort > 65535 || m.rotatorHost.isEmpty())
        return {true, "a Moon-window or rotator value outside its control's domain"};
    return {true, {}};
}

Outcome ReadXlsxWorkbook(Input in) {
    const auto file = WriteInput(ScratchFolder("xlsx_workbook"), "fuzz.xlsx", in);
    std::string error;
    int lastDone = 0;
    bool progressSound = true;
    const auto sheet = app::ImportXlsx(
        file, [&](int done, int total) { progressSound = progressSound && done > lastDone && done <= total; lastDone = done; },
        error);
    // A refusal is not a fault when it carries a message; only a silent one is.
    if (!sheet) return {false, error.empty() ? "an .xlsx workbook was refused without a message" : std::string()};
    if (!progressSound) return {true, "the import's progress went backwards or beyond its total"};
    return {true, CheckImportedSheet(*sheet)};
}

std::span<const Reader> QtReaders() {
    // The names under which a driver can choose these readers.
    static constexpr Reader kReaders[] = {
        {"settings", &ReadSettingsFile},
        {"xlsx_workbook", &ReadXlsxWorkbook},
    };
    return kReaders;
}

}  // namespace moonrig::fuzz
