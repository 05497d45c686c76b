#pragma once
// The two published solar radio flux bulletins, read as plain text by line and
// column: the NOAA table of seven observatory columns and the Learmonth block
// of the Australian service. A text is only ever parsed here; nothing in it is
// run or shown as markup.
//
// A field is the characters from a 1-based column on, of a given length,
// trimmed of blanks and read as a whole number. A field that does not read
// stops the reading with a message naming the file, line and column; the
// values read before stay as they were (the reader fills a copy and hands it
// over only when the whole text has been read).
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace moonrig {

struct LinkParams;
struct FluxState;

// Observatory columns of the NOAA table, left to right.
inline constexpr int kNoaaSites = 7;
// Site numbers of the bulletin window: 1..7 the NOAA columns, 8 the Learmonth block.
inline constexpr int kIpsSite = 8;

inline constexpr std::array<const char*, kNoaaSites> kNoaaColumnCaptions{
    "W.Aust", "S.Italy", "USA [MA]", "Canada BC", "Canada BC", "Hawaii", "Canada BC"};

struct NoaaSite {
    std::string name;                 // up to 10 characters
    std::string time;                 // hhmm, UTC
    std::array<int, 8> sfu{-1, -1, -1, -1, -1, -1, -1, -1};   // 245 .. 15400 MHz; -1 = no data
};

struct NoaaBulletin {
    std::string issued;               // the issued text with a trailing "z"
    std::array<NoaaSite, kNoaaSites> sites{};
};

struct IpsBulletin {
    std::string name;                 // "Learmonth"
    std::string date;                 // 10 characters as printed
    std::string time;                 // hhmm
    std::array<int, 8> sfu{-1, -1, -1, -1, -1, -1, -1, -1};
};

struct Bulletins {
    NoaaBulletin noaa;
    IpsBulletin ips;
};

enum class ReadOutcome { Ok, Missing, Malformed };

struct BulletinRead {
    ReadOutcome outcome = ReadOutcome::Ok;
    std::string message;              // empty when ok
    bool ok() const { return outcome == ReadOutcome::Ok; }
};

// Reads a NOAA text; `fileName` names it in messages. The table is anchored on
// the last line that starts with ":Issued:" (without one, on line 0).
BulletinRead ReadNoaaText(std::string_view text, std::string_view fileName, NoaaBulletin& into);
// Reads a Learmonth text; a later block overwrites an earlier one, and a block
// without a 245 MHz line keeps the 245 MHz value held before.
BulletinRead ReadIpsText(std::string_view text, std::string_view fileName, IpsBulletin& into);

// The same from a file; a missing file changes nothing.
BulletinRead ReadNoaaFile(const std::filesystem::path& file, NoaaBulletin& into);
BulletinRead ReadIpsFile(const std::filesystem::path& file, IpsBulletin& into);

// Whether a NOAA column may be chosen: none of its checked values (245, 410,
// 610 and 2695 MHz; the second column 245, 410 and 2695 MHz) is -1.
bool NoaaSiteSelectable(const NoaaBulletin& b, int column /* 1..7 */);
bool IpsSiteSelectable(const IpsBulletin& b);

// Captions of the bulletin window.
std::string NoaaCaption(const NoaaBulletin& b);       // "NOAA, Space Weather Prediction Center " + issued
std::string IpsCaption(const IpsBulletin& b);         // name date time
std::string IpsIssuedText(const IpsBulletin& b);      // "Issued: " + date + " " + time + "z"

// What choosing a site takes: its eight values and where they came from.
struct SiteChoice {
    std::array<int, 8> sfu{};
    std::string sourceText;
    std::string timeText;
};
// Site 1..8; the source and time texts of each site.
SiteChoice SiteValues(const Bulletins& b, int site);

}  // namespace moonrig
