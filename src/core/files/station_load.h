#pragma once
// Loading a station file into the calculator the way the main window does:
// the choice of file with its fall-back to the default file, the take-over
// by the mode's rules, the frequency question, the band restore, the panels
// and guards, the models run again and the recalculation. Also the refresh
// and the distance question of the load buttons, "Default", the start-up
// choice through the last-file pointer, and "Save Data".
//
// Every message goes through the calculator's prompter. A damaged file is
// refused with a message naming it and what is wrong, and the load ends
// there: nothing in memory changes.
#include <filesystem>
#include <string>

#include "files/last_file.h"
#include "files/station_file.h"

namespace moonrig::files {

// The program's own texts.
inline constexpr const char* kLastFileUsedNotFound = "Last File used not found .. Loading your Default file";
inline constexpr const char* kPointerNotFound = "File not found";
inline constexpr const char* kFrequencyQuestion =
    "The imported File is not of the same Frequency.\rDo you wish to change the frequency to this file?";

// The station-file state of one run of the program.
struct StationFiles {
    std::filesystem::path programDir;  // where "Default.cal" and "LastFile.DAT" live
    // The program falls back to the default file when a file is missing and
    // remembers what it loaded into the home station; the command line reads
    // exactly the file it is given and leaves the pointer alone.
    bool fallBackToDefault = true;
    bool rememberLastFile = true;

    StationFile record;                // the record buffer: unused bytes carry over from load to save
    LastFile pointer;                  // the last-file pointer's buffer
    std::string LastFileName;          // empty at the first start
    std::string HomeFileLabel;         // the file name each station panel shows
    std::string DxFileLabel;
    // Set by the first "Default" of the run: from then on the whole-number
    // side-lobe figures are no longer taken from files.
    bool defaultUsed = false;
};

struct LoadResult {
    FileStatus status;                 // ok when a file was loaded
    std::filesystem::path loaded;      // the file read (the default file after a fall-back)
    bool ok() const { return status.ok(); }
};

// "Default.cal" in the program directory (in whatever letter case it has there).
std::filesystem::path DefaultStationFilePath(const StationFiles& f);

// The file the start-up load reads: the pointer's name + ".cal" in the
// program directory. A missing pointer file shows "File not found" and the
// name stays as it was (empty at the first start). A name that is not a plain
// file name of the program directory gives an empty path, which the reader
// takes as a file not found.
std::filesystem::path StartUpStationFile(Calculator& c, StationFiles& f);

// The reader, from the probe of the chosen file to the recalculation.
LoadResult LoadStationFile(Calculator& c, StationFiles& f, LoadMode mode, const std::filesystem::path& file);

// The reader followed by the refresh of a button load: the welcome panel
// closes, the receiver calculator's mismatch follows its VSWR, recalculation.
LoadResult LoadAndRefresh(Calculator& c, StationFiles& f, LoadMode mode, const std::filesystem::path& file);

// "Home Stn", "Dx Station" and "Combined" with the file the open dialog
// named: the load, the refresh, the Moon-distance question, and the mesh
// and feed models of both stations run again.
LoadResult LoadButton(Calculator& c, StationFiles& f, LoadMode mode, const std::filesystem::path& file);

// "Default": a Combined load of the default file with no dialog and no
// distance question.
LoadResult LoadDefault(Calculator& c, StationFiles& f);

// "Save Data": the record is written as the file's only record (through a
// temporary file), then the recalculation. A failed save says so and keeps
// the old file.
FileStatus SaveStationData(Calculator& c, StationFiles& f, const std::filesystem::path& file,
                           const SaveHooks& hooks = {});

}  // namespace moonrig::files
