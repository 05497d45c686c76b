#include "files/startup.h"

#include <cctype>
#include <system_error>

#include "antenna/antenna.h"
#include "link/engine.h"
#include "link/internal.h"

namespace moonrig::files {
namespace {

FileStatus Failed(const std::string& what) { return {FileOutcome::Failed, what}; }

// The user's own files at the top of the folder (station, receiver, pointer,
// home and settings files): once the folder exists they are the user's, and a
// missing one stays missing.
bool UsersOwnFile(const std::filesystem::path& relative) {
    if (relative.has_parent_path()) return false;
    std::string ext = relative.extension().string();
    for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return ext == ".cal" || ext == ".rec" || ext == ".dat" || relative == "EcholabS.ini";
}

// A program folder made by an earlier version lacks what this one ships new
// (help pages, grids, the sky map): those are copied in, and nothing there is
// ever overwritten.
FileStatus AddMissingShippedFiles(const std::filesystem::path& programDir, const std::filesystem::path& dataDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::recursive_directory_iterator it(dataDir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const fs::path relative = it->path().lexically_relative(dataDir);
        const fs::path target = programDir / relative;
        if (UsersOwnFile(relative) || fs::exists(target, ec)) continue;
        fs::create_directories(target.parent_path(), ec);
        if (!ec) fs::copy_file(it->path(), target, ec);
        if (ec) break;
    }
    if (ec)
        return Failed("Some of the files in \"" + dataDir.string() + "\" could not be copied to the program directory \"" +
                      programDir.string() + "\" (" + ec.message() + ").");
    return {};
}

}  // namespace

FileStatus PrepareProgramDirectory(const std::filesystem::path& programDir, const std::filesystem::path& dataDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(programDir, ec)) return AddMissingShippedFiles(programDir, dataDir);
    const fs::path parent = programDir.parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    const fs::path seeding = parent / (programDir.filename().string() + ".seeding");
    fs::remove_all(seeding, ec);
    fs::create_directory(seeding, ec);
    if (ec) return Failed("Could not create the program directory \"" + programDir.string() + "\": " + ec.message() + ".");
    fs::copy(dataDir, seeding, fs::copy_options::recursive, ec);
    if (ec) {
        const std::string why = ec.message();
        fs::remove_all(seeding, ec);
        fs::create_directories(programDir, ec);
        return Failed("The program directory \"" + programDir.string() + "\" was created empty: the files in \"" +
                      dataDir.string() + "\" could not be copied (" + why + ").");
    }
    fs::rename(seeding, programDir, ec);
    if (ec) {
        // Another start made it meanwhile; theirs stands.
        const std::string why = ec.message();
        fs::remove_all(seeding, ec);
        if (!fs::exists(programDir, ec))
            return Failed("Could not create the program directory \"" + programDir.string() + "\": " + why + ".");
    }
    return {};
}

LoadResult StartUpLoad(Calculator& c, StationFiles& f) {
    return LoadStationFile(c, f, LoadMode::Combined, StartUpStationFile(c, f));
}

LoadResult StartUp(Calculator& c, StationFiles& f, const std::filesystem::path& dataDir) {
    DriverScope scope(c);
    if (const FileStatus st = PrepareProgramDirectory(f.programDir, dataDir); !st.ok()) c.warn(st.message);
    // The initial values, with what the window's creation does that needs no
    // file: spill offsets cleared, station A's spill 1.0, reflectivity 0.065,
    // atmosphere panel hidden.
    InitialiseStartState(c);
    MoonDistanceSlider(c, c.moon.SliderPosition);
    c.link.MoonNoiseIncluded = true;
    EvaluateSources(c);
    // The file's Moon distance stands from here on (until the window is shown).
    const LoadResult loaded = StartUpLoad(c, f);
    c.link.MoonNoiseIncluded = true;
    EvaluateMesh(c, Station::A);
    EvaluateMesh(c, Station::B);
    Recalculate(c);
    scope.present();
    return loaded;
}

FileStatus WriteDefaultStationFile(const std::filesystem::path& file) {
    Calculator c;
    c.clockUtc = [] { return CivilTime{2026, 1, 1, 0, 0, 0}; };
    InitialiseStartState(c);
    StationFile record;
    return SaveStationFile(record, file, c);
}

}  // namespace moonrig::files
