#include "flux/download.h"

#include <algorithm>
#include <cctype>
#include <span>
#include <system_error>

#include "files/safe_save.h"

namespace moonrig {
namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string FailureText(const FetchResult& r) {
    switch (r.failure) {
    case FetchFailure::None: return {};
    case FetchFailure::Http: return "The server answered with an error (" + r.detail + ").";
    case FetchFailure::Network: return "No connection to the server (" + r.detail + ").";
    case FetchFailure::TimedOut: return "The download timed out.";
    case FetchFailure::Cancelled: return "The download was cancelled.";
    case FetchFailure::TooLarge: return "The download was larger than a bulletin can be and was stopped.";
    case FetchFailure::Truncated: return "The download was cut off before its end.";
    }
    return {};
}

}  // namespace

std::string NoaaIssueUrl(const std::string& base, int issue) {
    std::string b = base;
    if (!b.empty() && b.back() != '/') b += '/';
    return b + "product.php?site=LSX&issuedby=IND&product=DAY&format=CI&version=" + std::to_string(issue) +
           "&glossary=0";
}

std::string NotABulletin(BulletinKind kind, const std::string& body) {
    if (body.find_first_not_of(" \t\r\n") == std::string::npos) return "The server sent an empty page.";
    const std::string head = Lower(body.substr(0, 2048));
    const auto first = head.find_first_not_of(" \t\r\n");
    if (head.compare(first, 9, "<!doctype") == 0 || head.find("<html") != std::string::npos ||
        head.find("<head") != std::string::npos || head.find("<body") != std::string::npos)
        return "The server sent a web page, not a bulletin.";
    if (kind == BulletinKind::Noaa) {
        if (body.find("\n:Issued:") == std::string::npos && body.compare(0, 8, ":Issued:") != 0)
            return "The text has no \":Issued:\" line: it is not a flux bulletin.";
        NoaaBulletin b;
        if (auto r = ReadNoaaText(body, "the downloaded text", b); !r.ok()) return r.message;
    } else {
        if (body.find("\nLearmonth") == std::string::npos && body.compare(0, 9, "Learmonth") != 0)
            return "The text has no Learmonth block: it is not a flux bulletin.";
        IpsBulletin b;
        if (auto r = ReadIpsText(body, "the downloaded text", b); !r.ok()) return r.message;
    }
    return {};
}

DownloadOutcome DownloadBulletin(BulletinFetcher& fetcher, BulletinKind kind, const std::string& url,
                                 const std::filesystem::path& folder, Bulletins& bulletins) {
    namespace fs = std::filesystem;
    DownloadOutcome out;
    const bool noaa = kind == BulletinKind::Noaa;
    const fs::path file = folder / (noaa ? kNoaaFileName : kIpsFileName);
    fs::path bak = file;
    bak.replace_extension(".bak");

    std::error_code ec;
    fs::rename(file, bak, ec);
    const bool saved = !ec;
    if (ec) out.messages.push_back("File rename failed with error : " + std::to_string(ec.value()));

    FetchResult got = fetcher.Fetch(url);
    std::string why = FailureText(got);
    if (why.empty() && got.body.size() > kBulletinSizeLimit)
        why = FailureText({FetchFailure::TooLarge, {}, {}});
    if (why.empty()) why = NotABulletin(kind, got.body);
    if (why.empty()) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(got.body.data());
        why = files::ReplaceFileContents(file, std::span(bytes, got.body.size()));
    }

    if (why.empty()) {
        out.updated = true;
        out.messages.push_back(noaa ? "Updated NOAA data." : "Updated IPS data.");
        fs::remove(bak, ec);
    } else {
        if (saved) {
            fs::remove(file, ec);   // nothing should be there; never leave it over the good copy
            fs::rename(bak, file, ec);
        }
        out.messages.push_back(std::string(noaa ? "  Error whilst downloading.\r\rReverted to previous NOAA data"
                                                : "   Error whilst downloading.\r\rReverted to previous IPS data.") +
                               "\r\r" + why);
    }
    out.read = noaa ? ReadNoaaFile(file, bulletins.noaa) : ReadIpsFile(file, bulletins.ips);
    return out;
}

}  // namespace moonrig
