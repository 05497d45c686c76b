#pragma once
// Every reader of outside input, fed one file's bytes the way the program
// reads that file. The fuzz targets and the test that replays the inputs kept
// from fuzzing both call these, so the two run exactly the same reader calls.
//
// A reader may accept a file or refuse it; either is fine. What is never fine
// (besides a crash, a hang or a leak, which the sanitizers and the fuzzer
// catch) is a broken promise: a figure that is not a finite number after an
// accepted file, a refusal that says nothing, or a refusal that changed what
// was there before. Such a promise broken is the outcome's `fault`.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace moonrig {
struct GridTable;
}

namespace moonrig::fuzz {

using Input = std::span<const std::uint8_t>;

struct Outcome {
    bool accepted = false;   // at least one read took the file
    std::string fault;       // empty unless a promise was broken
};

// A folder of its own for one reader in this process, created on first use
// and removed when the process ends; the readers that look a file up in a
// program folder see only their own input there.
std::filesystem::path ScratchFolder(std::string_view reader);
// Writes the input as `folder / name` and returns that path.
std::filesystem::path WriteInput(const std::filesystem::path& folder, std::string_view name, Input in);

// The station file (.cal), loaded by each load button into a calculator in
// its start state.
Outcome ReadStationFile(Input in);
// The receiver file (.rec), read into the receiver calculator.
Outcome ReadRxFile(Input in);
// The home station file.
Outcome ReadHomeFile(Input in);
// The last-file pointer, followed as the start-up does.
Outcome ReadLastFile(Input in);
// The flux record store, read whole and by record.
Outcome ReadFluxStore(Input in);
// The NOAA and Learmonth bulletins as downloaded text.
Outcome ReadNoaaBulletin(Input in);
Outcome ReadIpsBulletin(Input in);
// A grid file (reference yagi tables, feed types), with every row of it
// applied as a reference row of each band.
Outcome ReadGridFile(Input in);
// An .xls workbook imported and fitted into a reference grid.
Outcome ReadXlsWorkbook(Input in);
// What every imported sheet must be: cells that match its size, and rows that
// apply as reference rows (or are refused with a reason) once fitted into the
// reference grid's layout. Empty when it is.
std::string CheckImportedSheet(const GridTable& sheet);

struct Reader {
    const char* name;        // the fuzz target's name without "fuzz_"
    Outcome (*read)(Input);
};
// The readers above by name.
std::span<const Reader> CoreReaders();

// For a fuzz target: stops the run on a broken promise so that the fuzzer
// keeps the input; 0 otherwise.
int StopOnFault(const Outcome& o);

}  // namespace moonrig::fuzz
