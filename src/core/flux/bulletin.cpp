/*
 * Reads two solar radio flux bulletins, a NOAA fixed-column text and an IPS Learmonth text, into
 * NoaaBulletin and IpsBulletin records, and turns them into the captions and per-site values the
 * flux choice uses. Both readers split the text into lines, find an anchor line, cut fields by
 * 1-based column and accept each flux only as a whole number from -1 to 99999. Each reader fills a
 * copy of its target and assigns it back only when every field has passed. A bad field therefore
 * returns a message naming its line, column and frequency, and leaves the caller's bulletin
 * unchanged. The file variants only load the whole file before calling the text readers; -1 in the
 * stored sfu arrays means no data.
 */
#include "flux/bulletin.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace moonrig {
namespace {

// Frequency of each sfu array index, in row order; used only to name the row in error messages.
constexpr std::array<int, 8> kRowMHz{245, 410, 610, 1415, 2695, 4995, 8800, 15400};

// Breaks on LF, drops one trailing CR per line and truncates each line to maxChars; a final
// newline adds no empty last line, since at then equals the text size.
std::vector<std::string> SplitLines(std::string_view text, std::size_t maxChars) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(at, end - at));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > maxChars) line.resize(maxChars);
        lines.push_back(std::move(line));
        at = end + 1;
    }
    return lines;
}

std::string Trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return std::string(s.substr(b, e - b));
}

// Characters from 1-based column `col`, `len` of them (fewer at the end of the line).
std::string Cut(const std::string& line, int col, int len) {
    // A column past the line end gives an empty field; substr clamps len, so col 76, len 4 on a
    // 77-character line gives 2 characters.
    const std::size_t from = static_cast<std::size_t>(col - 1);
    if (from >= line.size()) return {};
    return line.substr(from, static_cast<std::size_t>(len));
}

// Fluxes are whole sfu; -1 marks a site without data.
constexpr int kMaxBulletinSfu = 99999;

std::optional<int> WholeNumber(const std::string& field) {
    if (field.empty()) return std::nullopt;
    const char* b = field.data();
    const char* e = b + field.size();
    // An explicit plus sign is allowed; from_chars must then consume the whole field, so "12a" or
    // "1 2" is refused.
    if (*b == '+') ++b;
    int v = 0;
    auto [p, ec] = std::from_chars(b, e, v);
    if (ec != std::errc() || p != e) return std::nullopt;
    // -1 is the only negative value accepted, as the no-data mark.
    if (v < -1 || v > kMaxBulletinSfu) return std::nullopt;
    return v;
}

std::string FieldError(std::string_view fileName, int line, int col, int mhz, const std::string& field) {
    std::string what = field.empty() ? "is blank" : "\"" + field + "\" is not a whole number of sfu (-1 for no data)";
    return "Could not read \"" + std::string(fileName) + "\": line " + std::to_string(line) + ", column " +
           std::to_string(col) + ": the " + std::to_string(mhz) + " MHz flux " + what +
           ". The previous values stay in force.";
}

// A line of the text, or an empty one beyond its end (the readers look a
// little past the last line, so a block near the end sees empty fields).
const std::string& LineAt(const std::vector<std::string>& lines, int number /* 1-based */) {
    // Static so the returned reference stays valid after the call.
    static const std::string kEmpty;
    if (number < 1 || number > static_cast<int>(lines.size())) return kEmpty;
    return lines[static_cast<std::size_t>(number - 1)];
}

// Loads the file in binary mode, line ends included, for the text readers to split; only a failed
// open is reported, as Missing.
BulletinRead ReadFile(const std::filesystem::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {ReadOutcome::Missing, "\"" + file.string() + "\" not found."};
    text.assign(std::istreambuf_iterator<char>(in), {});
    return {};
}

}  // namespace

BulletinRead ReadNoaaText(std::string_view text, std::string_view fileName, NoaaBulletin& into) {
    const auto lines = SplitLines(text, 80);
    // anchor is the 1-based number of the last ":Issued:" line; with none it stays 0 and the
    // offsets below count from the top of the text.
    int anchor = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].compare(0, 8, ":Issued:") == 0) anchor = static_cast<int>(i) + 1;

    NoaaBulletin b = into;
    // Characters 2 to 25 of the issued line plus "z"; empty when no anchor was found.
    b.issued = anchor > 0 ? Cut(LineAt(lines, anchor), 2, 24) + "z" : std::string();
    static constexpr std::array<int, kNoaaSites> kNameCol{7, 18, 29, 39, 50, 61, 70};
    static constexpr std::array<int, kNoaaSites> kValueCol{10, 21, 32, 43, 54, 65, 76};
    for (int s = 0; s < kNoaaSites; ++s) {
        b.sites[s].name = Trim(Cut(LineAt(lines, anchor + 20), kNameCol[s], 10));
        b.sites[s].time = Trim(Cut(LineAt(lines, anchor + 21), kValueCol[s], 4));
    }
    // Rows 245..2695 MHz follow the times; one line is skipped before 4995 MHz.
    static constexpr std::array<int, 8> kRowLine{22, 23, 24, 25, 26, 28, 29, 30};
    for (int r = 0; r < 8; ++r) {
        const int number = anchor + kRowLine[r];
        const std::string& line = LineAt(lines, number);
        for (int s = 0; s < kNoaaSites; ++s) {
            // The last site's value field is one character wider than the others.
            const int len = s == kNoaaSites - 1 ? 4 : 3;
            const std::string field = Trim(Cut(line, kValueCol[s], len));
            auto v = WholeNumber(field);
            if (!v) return {ReadOutcome::Malformed, FieldError(fileName, number, kValueCol[s], kRowMHz[r], field)};
            b.sites[s].sfu[r] = *v;
        }
    }
    // Reached only when all rows parsed; any earlier return leaves into as it was.
    into = std::move(b);
    return {};
}

BulletinRead ReadIpsText(std::string_view text, std::string_view fileName, IpsBulletin& into) {
    const auto lines = SplitLines(text, std::string::npos);
    IpsBulletin b = into;
    // Reads the flux at column 51; a blank field stores -1 rather than failing, and only a
    // non-blank, non-numeric field yields an error, which the loop returns at once.
    auto field = [&](int number, int len, int r, int& out) -> std::optional<BulletinRead> {
        const std::string f = Trim(Cut(LineAt(lines, number), 51, len));
        if (f.empty()) {
            out = -1;
            return std::nullopt;
        }
        auto v = WholeNumber(f);
        if (!v) return BulletinRead{ReadOutcome::Malformed, FieldError(fileName, number, 51, kRowMHz[r], f)};
        out = *v;
        return std::nullopt;
    };
    // Every line starting "Learmonth" is taken as a header; with several, the last block's values
    // win.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.compare(0, 9, "Learmonth") != 0) continue;
        const int number = static_cast<int>(i) + 1;
        b.name = Cut(line, 1, 9);
        b.date = Cut(line, 11, 10);
        b.time = Cut(line, 23, 2) + Cut(line, 26, 2);
        // The 245 MHz flux sits on the header line only when columns 42-44 read "245"; otherwise
        // sfu[0] keeps its previous value.
        if (Cut(line, 42, 3) == "245")
            if (auto bad = field(number, 4, 0, b.sfu[0])) return *bad;
        // Rows 1 to 7 are the seven lines after the header; the 15400 MHz field is 6 characters
        // wide.
        for (int r = 1; r < 8; ++r)
            if (auto bad = field(number + r, r == 7 ? 6 : 4, r, b.sfu[r])) return *bad;
    }
    into = std::move(b);
    return {};
}

BulletinRead ReadNoaaFile(const std::filesystem::path& file, NoaaBulletin& into) {
    std::string text;
    if (auto r = ReadFile(file, text); !r.ok()) return r;
    return ReadNoaaText(text, file.filename().string(), into);
}

BulletinRead ReadIpsFile(const std::filesystem::path& file, IpsBulletin& into) {
    std::string text;
    if (auto r = ReadFile(file, text); !r.ok()) return r;
    return ReadIpsText(text, file.filename().string(), into);
}

// Columns outside 1 to kNoaaSites are never selectable.
bool NoaaSiteSelectable(const NoaaBulletin& b, int column) {
    if (column < 1 || column > kNoaaSites) return false;
    const auto& v = b.sites[column - 1].sfu;
    // Rows checked: 245, 410, 610 and 2695 MHz; the second column has no 610 MHz receiver.
    if (v[0] == -1 || v[1] == -1 || v[4] == -1) return false;
    return column == 2 || v[2] != -1;
}

// The 245 MHz value is not required here; a bulletin without a Learmonth line fails on its empty
// name.
bool IpsSiteSelectable(const IpsBulletin& b) {
    return !b.name.empty() && b.sfu[1] != -1 && b.sfu[2] != -1 && b.sfu[4] != -1;
}

std::string NoaaCaption(const NoaaBulletin& b) { return "NOAA, Space Weather Prediction Center " + b.issued; }
std::string IpsCaption(const IpsBulletin& b) { return b.name + " " + b.date + " " + b.time; }
std::string IpsIssuedText(const IpsBulletin& b) { return "Issued: " + b.date + " " + b.time + "z"; }

// kIpsSite gives the directly read IPS values, 1 to kNoaaSites a NOAA column, and any other number
// a default-constructed choice.
SiteChoice SiteValues(const Bulletins& b, int site) {
    SiteChoice c;
    if (site == kIpsSite) {
        c.sfu = b.ips.sfu;
        c.sourceText = "IPS " + b.ips.name + " Western Australia [Direct]";
        c.timeText = "       " + b.ips.date + " " + b.ips.time + "z";
        return c;
    }
    if (site < 1 || site > kNoaaSites) return c;
    const NoaaSite& s = b.noaa.sites[site - 1];
    c.sfu = s.sfu;
    switch (site) {
    case 1: c.sourceText = "IPS " + s.name + " Western Australia [via NOAA]"; break;
    case 2: c.sourceText = s.name + " Southern Italy"; break;
    case 3: c.sourceText = s.name + " [MA]"; break;
    case 6: c.sourceText = s.name + " Hawaii"; break;
    // Every site number without its own case, such as 4 or 5, is labelled as a Canadian site.
    default: c.sourceText = s.name + " Canada [BC]"; break;
    }
    c.timeText = b.noaa.issued + " " + s.time + "z";
    return c;
}

}  // namespace moonrig
