#pragma once
// The last-file pointer: "LastFile.DAT" in the program directory remembers
// the station file last loaded into the home station, so the next start
// loads it again. 31-byte records, each a length byte and at most 30
// characters: the file's name without folder and without its last four
// characters (the extension).
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "files/fixed_record.h"

namespace moonrig::files {

inline constexpr const char* kLastFilePointerName = "LastFile.DAT";

struct LastFilePointer {
    std::string LastFileName;  // empty at the first start
};

inline constexpr std::array<Field<LastFilePointer>, 1> kLastFileFields{{
    TextField("LastFileName", 0, 30, &LastFilePointer::LastFileName),
}};
inline constexpr Layout<LastFilePointer> kLastFileLayout{"last-file pointer", 31, kLastFileFields};

class LastFile : public RecordFile<LastFilePointer> {
public:
    LastFile() : RecordFile<LastFilePointer>(kLastFileLayout) {}
};

// A station file's name as its panel shows it: without folder and without
// its last four characters (the extension).
std::string NameWithoutExtension(const std::filesystem::path& stationFile);

// What the pointer remembers of a station file: its name without folder,
// less its last four characters, cut to 30 characters.
std::string LastFileNameOf(const std::filesystem::path& stationFile);

// Whether the pointer's name names a station file inside the program folder:
// not empty, no folder separator, no "..", no drive or absolute path, no NUL
// or other control character. Anything else is not followed.
bool NamesFileInFolder(std::string_view name);

// Reads the last record into `lastFileName`; a missing ("File not found") or
// damaged file leaves it as it was.
FileStatus ReadLastFilePointer(LastFile& file, const std::filesystem::path& folder, std::string& lastFileName);

// Replaces the pointer file with one record holding `lastFileName`. The
// file's name is matched without regard to letter case, so a "lastfile.dat"
// already there is the one replaced.
FileStatus WriteLastFilePointer(LastFile& file, const std::filesystem::path& folder, const std::string& lastFileName,
                                const SaveHooks& hooks = {});

}  // namespace moonrig::files
