#include "files/station_load.h"

#include <cmath>
#include <optional>

#include "antenna/antenna.h"
#include "files/file_names.h"
#include "link/bands.h"
#include "link/engine.h"
#include "link/internal.h"
#include "receiver/rx_chain.h"

namespace moonrig::files {
namespace {

constexpr Real kMoonDiameterIfTooSmallKm = 3474;
constexpr Real kAtmospherePromptAboveMHz = 20000;
constexpr Real kBlockageReductionAfterLoad = 5;   // percentage points

// The sky temperature the band restore sets with an alternative frequency of
// the 406 and 2295 rows; the 2304 and 3456 rows keep the stored TSky.
struct SubBandSky {
    Real frequencyMHz;
    Real tSkyK;
};
constexpr SubBandSky kSubBandSky[] = {
    {406, 30}, {1420, 5}, {2695, 5}, {2800, 5},        // row 13
    {2295, 5}, {8840, 6}, {32000, 3.4L}, {77500, 3.4L},  // row 14
};
constexpr int kRowsWithSubBandSky[] = {13, 14};


bool AskFrequencyChange(Calculator& c) {
    Prompt p;
    p.type = PromptType::Warning;
    p.buttons = PromptButtons::YesNo;
    p.text = kFrequencyQuestion;
    p.safeAnswer = PromptAnswer::No;   // keep the band in use
    return c.ask(p) == PromptAnswer::Yes;
}

// The band selector shows the stored row; on a row with alternative
// frequencies the alternative is the one equal to F.
void RestoreBand(Calculator& c, const StationFileRecord& r) {
    LinkParams& L = c.link;
    // A row the selector does not have (a damaged or hand-made file) leaves
    // the frequency standing as a user frequency.
    L.BandIndex = r.BandIndex >= -1 && r.BandIndex < kBandRows ? r.BandIndex : -1;
    L.TSky = r.TSky;
    L.Frequency = r.Frequency;
    if (L.BandIndex < 0) return;
    const BandRow& row = BandTable()[L.BandIndex];
    if (row.subBandSlot < 0) return;
    for (int i = 0; i < row.alternativeCount; ++i)
        if (row.alternatives[i].frequencyMHz == L.Frequency) L.SubBand[row.subBandSlot] = i;
    for (int skyRow : kRowsWithSubBandSky) {
        if (L.BandIndex != skyRow) continue;
        for (const auto& s : kSubBandSky)
            if (s.frequencyMHz == L.Frequency) L.TSky = s.tSkyK;
    }
}

// What the panels show of the state a load brings in, so that they show
// that state and nothing left from before the load.
void ShowTakenState(Calculator& c, LoadMode mode) {
    TakeMoonDistanceFromFile(c, c.link.MoonDistance);
    // Station A's f/D comes with every load, station B's with Dx and Combined
    // loads: a focal length frozen earlier would overwrite the file's f/D.
    for (Station s : {Station::A, Station::B}) {
        const bool takesFocalRatio = s == Station::A || mode != LoadMode::Home;
        if (takesFocalRatio) c.st(s).FocalLengthFixed = false;
    }
    // A yagi the file does not name from the catalogue (or the reference
    // table) has no type name or G/T figure of its own: none from an entry
    // picked before the load stays beside the file's gains.
    for (Station s : {Station::A, Station::B}) {
        StationParams& p = c.st(s);
        const bool takesYagiGains = s == Station::A ? mode != LoadMode::Dx : mode != LoadMode::Home;
        if (takesYagiGains && !p.CatalogueYagi && !p.ReferenceYagi) {
            p.YagiTypeName.clear();
            p.YagiGOverT = 0;
        }
    }
    // The atmosphere panel opens only by the user's hand; the prompt and the
    // summaries follow the file below.
    c.view.AtmPanelOpen = false;
}

// Steps 2 and 3 of the reader: the file, or the default file once when it
// cannot be opened. On failure the user has been told why.
LoadResult ReadRecord(Calculator& c, StationFiles& f, const std::filesystem::path& file,
                      std::optional<StationFileRecord>& record) {
    std::filesystem::path path = file;
    // No name at all (the pointer named nothing we follow) is a file not found.
    auto loaded = path.empty() ? Loaded<StationFileRecord>{{FileOutcome::NotFound, "No station file named."}, {}}
                               : f.record.Load(path, {});
    if (loaded.status.outcome == FileOutcome::NotFound && f.fallBackToDefault) {
        c.warn(kLastFileUsedNotFound);
        path = DefaultStationFilePath(f);
        loaded = f.record.Load(path, {});
    }
    if (!loaded.status.ok()) {
        c.warn(loaded.status.message);
        return {loaded.status, path};
    }
    record = std::move(loaded.record);
    return {{}, path};
}

}  // namespace

std::filesystem::path DefaultStationFilePath(const StationFiles& f) {
    return FindIgnoringCase(f.programDir, kDefaultStationFileName);
}

std::filesystem::path StartUpStationFile(Calculator& c, StationFiles& f) {
    const FileStatus st = ReadLastFilePointer(f.pointer, f.programDir, f.LastFileName);
    if (st.outcome == FileOutcome::NotFound) c.warn(kPointerNotFound);
    else if (!st.ok()) c.warn(st.message);
    // A name that would lead out of the program folder (or into the folder
    // itself) is followed nowhere: the load falls back to the default file.
    if (!NamesFileInFolder(f.LastFileName)) return {};
    return FindIgnoringCase(f.programDir, f.LastFileName + ".cal");
}

LoadResult LoadStationFile(Calculator& c, StationFiles& f, LoadMode mode, const std::filesystem::path& file) {
    DriverScope scope(c);
    std::optional<StationFileRecord> read;
    LoadResult result = ReadRecord(c, f, file, read);
    if (!result.ok()) return result;
    const StationFileRecord& r = *read;
    LinkParams& L = c.link;
    StationParams& A = c.st(Station::A);
    StationParams& B = c.st(Station::B);

    // The fields by their load rules (with the slider, distance, ground
    // temperature and resolution guards), and the feed evaluation of each
    // station switched on when its panel receives data.
    TakeOverStationRecord(r, {mode, !f.defaultUsed}, c);
    A.FeedEvalEnabled = mode != LoadMode::Dx;
    B.FeedEvalEnabled = mode != LoadMode::Home;
    ShowTakenState(c, mode);
    const std::string label = NameWithoutExtension(result.loaded);
    if (mode != LoadMode::Dx) {
        f.HomeFileLabel = label;
        f.LastFileName = LastFileNameOf(result.loaded);
        if (f.rememberLastFile) {
            const FileStatus st = WriteLastFilePointer(f.pointer, f.programDir, f.LastFileName);
            if (!st.ok()) c.warn(st.message);
        }
    }
    if (mode != LoadMode::Home) f.DxFileLabel = label;

    // The frequency question: a Combined load takes the file's frequency; a
    // Home or Dx load asks, and "No" keeps frequency, flux and band.
    bool restoreBand = true;
    if (r.Frequency != L.Frequency) {
        if (mode == LoadMode::Combined || AskFrequencyChange(c)) {
            L.Frequency = r.Frequency;
            L.SolarFlux = r.SolarFlux;
            L.TSky = r.TSky;
        } else {
            restoreBand = false;
        }
    }
    if (restoreBand) RestoreBand(c, r);

    // Panels and guards.
    for (Station s : {Station::A, Station::B}) DishGeometry(c, s);
    for (Station s : {Station::A, Station::B})
        if (c.st(s).IsDish) EvaluateFeed(c, s);
    if (L.MoonDiameter < 10) L.MoonDiameter = kMoonDiameterIfTooSmallKm;
    ComputePathLoss(c);
    EvaluateSources(c);
    if (L.Frequency > kAtmospherePromptAboveMHz) {
        c.view.AtmPromptVisible = true;
    } else {
        // As a band change does: no atmosphere question below 20 GHz.
        c.view.AtmPromptVisible = false;
        c.view.AtmPanelOpen = false;
    }
    if (!L.AtmosphereApplied) {
        A.AtmLoss = 0;
        B.AtmLoss = 0;
    } else {
        c.view.AtmPromptVisible = false;
        c.view.AtmPanelOpen = false;
    }
    ComputeCrossPaths(c);

    // Final steps: the models of both stations run again from the inputs.
    c.FileLoaded = !SameIgnoringCase(result.loaded.filename().string(), kDefaultStationFileName);
    B.FeedthroughK = B.RearLobeK;
    for (StationParams* p : {&A, &B}) p->DishDiam = std::trunc(p->DishDiam);
    ComputeStack(c, Station::A);
    ComputeStack(c, Station::B);
    RestoreCatalogue(c);
    A.LinEffOffset = 0;
    B.LinEffOffset = 0;
    c.BlockageReduction = kBlockageReductionAfterLoad;
    EvaluateFeed(c, Station::A);
    EvaluateFeed(c, Station::B);
    EvaluateMesh(c, Station::A);
    EvaluateMesh(c, Station::B);
    c.FileLoaded = true;
    Recalculate(c);
    scope.present();
    return result;
}

LoadResult LoadAndRefresh(Calculator& c, StationFiles& f, LoadMode mode, const std::filesystem::path& file) {
    DriverScope scope(c);
    LoadResult result = LoadStationFile(c, f, mode, file);
    if (!result.ok()) return result;
    c.view.WelcomeFlag = false;
    MismatchFromVswr(c.rx);
    Recalculate(c);
    scope.present();
    return result;
}

LoadResult LoadButton(Calculator& c, StationFiles& f, LoadMode mode, const std::filesystem::path& file) {
    DriverScope scope(c);
    LoadResult result = LoadAndRefresh(c, f, mode, file);
    if (!result.ok()) return result;
    AskDistanceAfterLoad(c);
    // "No" runs station A's mesh model again; after "Yes" that changes
    // nothing, since the distance does not enter it.
    EvaluateMesh(c, Station::A);
    EvaluateMesh(c, Station::B);
    EvaluateFeed(c, Station::A);
    EvaluateFeed(c, Station::B);
    Recalculate(c);
    scope.present();
    return result;
}

LoadResult LoadDefault(Calculator& c, StationFiles& f) {
    f.defaultUsed = true;
    return LoadAndRefresh(c, f, LoadMode::Combined, DefaultStationFilePath(f));
}

FileStatus SaveStationData(Calculator& c, StationFiles& f, const std::filesystem::path& file,
                           const SaveHooks& hooks) {
    DriverScope scope(c);
    const FileStatus st = SaveStationFile(f.record, file, c, hooks);
    if (!st.ok()) c.warn(st.message);
    Recalculate(c);
    scope.present();
    return st;
}

}  // namespace moonrig::files
