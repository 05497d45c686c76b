#pragma once
// The flux record store "FluxDataNew.dta": records of 3600 bytes, no header,
// numbered from 1 in file order. A record is 30 entries of 120 bytes, one per
// listed frequency, each with its flux, the site it came from and its time:
//
//     0   4  frequency, MHz, 32-bit integer
//     4   4  unused
//     8   8  flux, sfu, 64-bit double
//    16   1  unused
//    17  46  source text: length byte + 45 characters
//    63  46  time text: length byte + 45 characters
//   109   3  unused
//   112   8  date and time, double, days since 30 December 1899
//
// Unused bytes are written as zero and ignored on reading. Every change
// (append, delete) writes the whole new store to a temporary file renamed
// into place, after "FluxDataBack.dta" has been given the store as it was. A
// store whose size is not a whole number of records, or whose records do not
// read, is refused and left unchanged.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "files/fixed_record.h"

namespace moonrig {

inline constexpr const char* kFluxStoreName = "FluxDataNew.dta";
inline constexpr const char* kFluxBackupName = "FluxDataBack.dta";
inline constexpr std::size_t kFluxRecordSize = 3600;   // bytes
inline constexpr std::size_t kFluxEntrySize = 120;     // bytes
inline constexpr int kFluxEntries = 30;
inline constexpr double kMaxStoredSfu = 1e6;            // the band flux's own upper limit

// Frequency of each entry, MHz, entry 0 first.
inline constexpr std::array<int, kFluxEntries> kFluxEntryMHz{
    245, 410, 610, 1415, 2695, 4995, 8800, 15400, 50,   70,    144,   222,   406,   432,   900,
    1296, 1420, 2295, 2304, 2320, 2424, 2800, 3456, 5760, 8840, 10368, 24048, 32000, 47088, 3400};

struct FluxEntry {
    std::int32_t FrequencyMHz = 0;
    double FluxSfu = 0;
    std::string SourceText;
    std::string TimeText;
    double DateTime = 0;      // days since 30 December 1899
};

inline constexpr std::array<files::Field<FluxEntry>, 5> kFluxEntryFields{{
    files::Int32Field("FrequencyMHz", 0, &FluxEntry::FrequencyMHz),
    files::DoubleField("FluxSfu", 8, &FluxEntry::FluxSfu),
    files::TextField("SourceText", 17, 45, &FluxEntry::SourceText),
    files::TextField("TimeText", 63, 45, &FluxEntry::TimeText),
    files::DoubleField("DateTime", 112, &FluxEntry::DateTime),
}};
inline constexpr files::Layout<FluxEntry> kFluxEntryLayout{"flux record store", kFluxEntrySize, kFluxEntryFields};

struct FluxRecord {
    std::array<FluxEntry, kFluxEntries> entries{};
};

std::vector<std::uint8_t> EncodeFluxRecord(const FluxRecord& r);

// The record shown for an empty store (never written): frequency 0, flux 0,
// source "blank", no time text, the given date and time in every entry.
FluxRecord DefaultFluxRecord(double nowDays);

struct StoreContents {
    files::FileStatus status;
    std::vector<FluxRecord> records;   // only when status is ok
};

// An empty store is created when the file cannot be opened.
files::FileStatus EnsureStore(const std::filesystem::path& store);
// Every record of the store; a damaged store is refused.
StoreContents ReadStore(const std::filesystem::path& store);
// Record n (1-based); the default record for an empty store; n is held to 1..count.
struct RecordRead {
    files::FileStatus status;
    FluxRecord record;
    int count = 0;
};
RecordRead ReadRecord(const std::filesystem::path& store, int n, double nowDays);
// Appends r; a missing store is not created here (kSaveFailed).
files::FileStatus AppendRecord(const std::filesystem::path& store, const FluxRecord& r,
                               const files::SaveHooks& hooks = {});
// Deletes record n (1-based); an empty store or an n outside it changes nothing.
files::FileStatus DeleteRecord(const std::filesystem::path& store, int n, const files::SaveHooks& hooks = {});

inline constexpr const char* kSaveFailed = "Save failed";

}  // namespace moonrig
