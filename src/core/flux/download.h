#pragma once
// Fetching a bulletin into its file. The fetching itself is behind a small
// interface (the program fetches over the network, tests from a script); what
// happens to the files is decided here:
//   1. the file is renamed to its ".bak" twin (a failed rename is reported and
//      the download goes on);
//   2. the text is fetched into memory;
//   3. only a text that reads as a bulletin of its kind replaces the file
//      (written to a temporary file and renamed into place), and the ".bak"
//      twin is then deleted;
//   4. anything else (a failed, timed-out, cancelled, oversized or truncated
//      download, an empty body, an HTML page, a text that is not a bulletin)
//      puts the ".bak" twin back, so good data is never replaced by bad, and
//      the message says which of these happened;
//   5. the file is read in both cases.
// A fetched text is only ever parsed.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "flux/bulletin.h"

namespace moonrig {

enum class FetchFailure {
    None,
    Http,        // the server answered with an error status (404 ...)
    Network,     // no connection: refused, host not found, reset
    TimedOut,
    Cancelled,
    TooLarge,    // more than the size limit
    Truncated,   // the connection ended before the announced length
};

struct FetchResult {
    FetchFailure failure = FetchFailure::None;
    std::string detail;            // e.g. "HTTP 404 Not Found"
    std::string body;
};

class BulletinFetcher {
public:
    virtual ~BulletinFetcher() = default;
    virtual FetchResult Fetch(const std::string& url) = 0;
};

enum class BulletinKind { Noaa, Ips };

inline constexpr const char* kNoaaFileName = "DownloadNOAA.txt";
inline constexpr const char* kIpsFileName = "DownloadIPS.txt";
inline constexpr std::size_t kBulletinSizeLimit = 1 << 20;   // bytes; the bulletins are a few kB

// The public services' addresses (the settings file may name others).
inline constexpr const char* kDefaultNoaaBase = "https://services.swpc.noaa.gov/";
inline constexpr const char* kDefaultIpsUrl = "https://www.sws.bom.gov.au/Solar/3/4/2";

// The NOAA product page of an issue (1 = current).
std::string NoaaIssueUrl(const std::string& base, int issue);

// Why a fetched body is not a bulletin of its kind, or empty when it is one.
std::string NotABulletin(BulletinKind kind, const std::string& body);

struct DownloadOutcome {
    bool updated = false;                  // the file now holds the new text
    std::vector<std::string> messages;     // in the order the user sees them
    BulletinRead read;                     // reading the file afterwards
};

// Downloads into `folder`/DownloadNOAA.txt or DownloadIPS.txt and reads the file
// into `bulletins`.
DownloadOutcome DownloadBulletin(BulletinFetcher& fetcher, BulletinKind kind, const std::string& url,
                                 const std::filesystem::path& folder, Bulletins& bulletins);

}  // namespace moonrig
