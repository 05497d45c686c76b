// The bulletin readers on texts we wrote in the bulletins' layout, and the
// download's handling of the file and its ".bak" twin with a scripted fetcher.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "flux/bulletin.h"
#include "flux/download.h"
#include "temp_dir.h"
#include "files/source_dir.h"

namespace fs = std::filesystem;
using namespace moonrig;

namespace {

// Builds the path under the source tree's tests/data folder, so the fixtures are found whatever
// directory the test runs from.
fs::path Data(const std::string& name) { return moonrig::SourceDirectory() / "tests" / "data" / name; }

// Reads a whole file in binary mode, so line endings come back unchanged and a written download
// can be compared byte for byte with the fetched body.
std::string Text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

using Row = std::array<int, 8>;

// Every fixture carries the same final table, so one set of expectations serves them all. Only the
// issued text differs, and it stays empty when the file has no "Issued:" line.
TEST(NoaaReader, ReadsTheTableUnderTheLastIssuedLine) {
    struct Case {
        const char* file;
        const char* issued;
    } cases[] = {
        {"noaa_bulletin.txt", "Issued: 2024 Mar 05 0245z"},
        {"noaa_two_issued.txt", "Issued: 2024 Mar 05 0245z"},   // the second table, not the first
        {"noaa_at_end.txt", "Issued: 2024 Mar 05 0245z"},       // table on the file's last line
        {"noaa_no_issued.txt", ""},                              // lines 20..30
    };
    // A fresh bulletin for each case, so values left by an earlier file cannot satisfy a later
    // case.
    for (const auto& c : cases) {
        NoaaBulletin b;
        auto r = ReadNoaaFile(Data(c.file), b);
        ASSERT_TRUE(r.ok()) << c.file << ": " << r.message;
        EXPECT_EQ(b.issued, c.issued) << c.file;
        EXPECT_EQ(b.sites[0].name, "Learmonth") << c.file;
        EXPECT_EQ(b.sites[6].name, "Penticton") << c.file;
        EXPECT_EQ(b.sites[0].time, "0500") << c.file;
        EXPECT_EQ(b.sites[6].time, "2300") << c.file;
        // The eight columns of sfu run 245, 410, 610, 1415, 2695, 4995, 8800 and 15400 MHz, the
        // order the other tests index by.
        EXPECT_EQ(b.sites[0].sfu, (Row{14, 33, 55, 81, 118, 160, 268, 585})) << c.file;
        EXPECT_EQ(b.sites[6].sfu, (Row{12, 31, 51, 78, 117, 158, 264, 1012})) << c.file;   // 4-wide last column
        // -1 is the no-data mark. In the fixture, the second site (index 1) has no 610 MHz value.
        EXPECT_EQ(b.sites[1].sfu[2], -1) << c.file;
    }
}

// A site is selectable only if it has the values that the rule checks; the edits below remove one
// required value at a time.
TEST(NoaaReader, SitesWithoutDataAreBlockedButA4995GapIsNot) {
    NoaaBulletin b;
    ASSERT_TRUE(ReadNoaaFile(Data("noaa_bulletin.txt"), b).ok());
    // Column 2 has no 610 MHz receiver and is not checked there; column 4 lacks 4995 MHz only.
    for (int col = 1; col <= kNoaaSites; ++col) EXPECT_TRUE(NoaaSiteSelectable(b, col)) << col;
    b.sites[2].sfu[2] = -1;    // 610 MHz missing in column 3
    EXPECT_FALSE(NoaaSiteSelectable(b, 3));
    b.sites[1].sfu[4] = -1;    // 2695 MHz missing in column 2
    EXPECT_FALSE(NoaaSiteSelectable(b, 2));
    // A default bulletin holds no readings, so even column 1 is refused.
    EXPECT_FALSE(NoaaSiteSelectable(NoaaBulletin{}, 1));
}

// Each case reads a good file first, then a bad one into the same bulletin. The error must name
// the file, line and column, and must leave the earlier values in place.
TEST(NoaaReader, ABadFieldStopsWithFileLineAndColumnAndKeepsThePreviousValues) {
    struct Case {
        const char* file;
        const char* where;
    } cases[] = {
        {"noaa_malformed.txt", "line 27, column 32: the 1415 MHz flux \"7B\" is not a whole number"},
        {"noaa_truncated.txt", "line 31, column 10: the 8800 MHz flux is blank"},
    };
    for (const auto& c : cases) {
        NoaaBulletin b;
        ASSERT_TRUE(ReadNoaaFile(Data("noaa_bulletin.txt"), b).ok());
        // A sentinel that no file contains, so a failed read that rewrote issued with the same
        // text would still be caught.
        b.issued = "before";
        const NoaaBulletin before = b;
        auto r = ReadNoaaFile(Data(c.file), b);
        EXPECT_EQ(r.outcome, ReadOutcome::Malformed) << c.file;
        EXPECT_NE(r.message.find(c.file), std::string::npos) << r.message;
        EXPECT_NE(r.message.find(c.where), std::string::npos) << r.message;
        EXPECT_EQ(b.issued, "before");
        for (int s = 0; s < kNoaaSites; ++s) EXPECT_EQ(b.sites[s].sfu, before.sites[s].sfu) << c.file << " " << s;
    }
}

// The value field starts 10 characters after the row's start: "1415" (4) plus six spaces. So at +
// 10 replaces "81" with "-5", which lies below the -1 no-data mark.
TEST(NoaaReader, AFluxBelowTheNoDataMarkIsRefused) {
    std::string text = Text(Data("noaa_bulletin.txt"));
    const auto at = text.find("1415      81");
    ASSERT_NE(at, std::string::npos);
    text.replace(at + 10, 2, "-5");
    NoaaBulletin b;
    // Parses text held in memory; the name given is the one used in the error message.
    auto r = ReadNoaaText(text, "DownloadNOAA.txt", b);
    EXPECT_EQ(r.outcome, ReadOutcome::Malformed);
    EXPECT_NE(r.message.find("line 27, column 10: the 1415 MHz flux \"-5\" is not a whole number of sfu"),
              std::string::npos)
        << r.message;
}

TEST(IpsReader, ReadsTheLastBlock) {
    IpsBulletin b;
    auto r = ReadIpsFile(Data("ips_bulletin.txt"), b);
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(b.name, "Learmonth");
    EXPECT_EQ(b.date, "05/03/2024");
    EXPECT_EQ(b.time, "0300");
    EXPECT_EQ(b.sfu, (Row{15, 34, 56, 82, 119, 161, 270, 590}));
    // The issued text and the caption are both built from the date and time fields read above.
    EXPECT_EQ(IpsIssuedText(b), "Issued: 05/03/2024 0300z");
    EXPECT_EQ(IpsCaption(b), "Learmonth 05/03/2024 0300");
    EXPECT_TRUE(IpsSiteSelectable(b));
}

// A line absent from the block keeps the value held before (99 for 245 MHz). A field beyond the
// line's end, or an empty field, becomes -1 instead.
TEST(IpsReader, MissingLinesAndEmptyFields) {
    // Each starts from the same earlier reading, as the window would hold it.
    IpsBulletin earlier;
    earlier.sfu = Row{99, 98, 97, 96, 95, 94, 93, 92};
    struct Case {
        const char* file;
        Row want;
    } cases[] = {
        {"ips_no_245.txt", Row{99, 34, 56, 82, 119, 161, 270, 590}},       // the 245 MHz value held before
        {"ips_at_end.txt", Row{15, 34, 56, 82, 119, 161, 270, -1}},        // 15400 MHz beyond the end
        {"ips_empty_field.txt", Row{15, 34, -1, 82, 119, 161, 270, 590}},  // an empty field is no data
    };
    for (const auto& c : cases) {
        // Copied afresh for each case, so every file is read over the same earlier values.
        IpsBulletin b = earlier;
        auto r = ReadIpsFile(Data(c.file), b);
        ASSERT_TRUE(r.ok()) << c.file << ": " << r.message;
        EXPECT_EQ(b.sfu, c.want) << c.file;
    }
    // Read again to check that a -1 at 610 MHz (sfu[2]) makes the IPS site unselectable.
    IpsBulletin b = earlier;
    ASSERT_TRUE(ReadIpsFile(Data("ips_empty_field.txt"), b).ok());
    EXPECT_FALSE(IpsSiteSelectable(b));   // no 610 MHz value
}

TEST(IpsReader, ABadFieldStopsAndKeepsThePreviousValues) {
    IpsBulletin b;
    ASSERT_TRUE(ReadIpsFile(Data("ips_bulletin.txt"), b).ok());
    const IpsBulletin before = b;
    auto r = ReadIpsFile(Data("ips_malformed.txt"), b);
    EXPECT_EQ(r.outcome, ReadOutcome::Malformed);
    EXPECT_NE(r.message.find("\"ips_malformed.txt\": line 8, column 51: the 2695 MHz flux \"1x9\""), std::string::npos)
        << r.message;
    EXPECT_EQ(b.sfu, before.sfu);
    EXPECT_EQ(b.date, before.date);
    // A file that does not exist is reported as Missing, an outcome distinct from Malformed.
    EXPECT_EQ(ReadIpsFile(Data("no such file.txt"), b).outcome, ReadOutcome::Missing);
}

// Sites 1 to 7 are the NOAA columns, and their time text is the issued line followed by the
// column's time and "z". Site 8 is the direct IPS reading, whose time text starts with seven
// spaces in place of "Issued:".
TEST(SiteValues, SourceAndTimeTextsOfEachSite) {
    Bulletins b;
    ASSERT_TRUE(ReadNoaaFile(Data("noaa_bulletin.txt"), b.noaa).ok());
    ASSERT_TRUE(ReadIpsFile(Data("ips_bulletin.txt"), b.ips).ok());
    struct Case {
        int site;
        const char* source;
        const char* time;
    } cases[] = {
        {1, "IPS Learmonth Western Australia [via NOAA]", "Issued: 2024 Mar 05 0245z 0500z"},
        {2, "San Vito Southern Italy", "Issued: 2024 Mar 05 0245z 1200z"},
        {3, "Sag Hill [MA]", "Issued: 2024 Mar 05 0245z 1700z"},
        {5, "Penticton Canada [BC]", "Issued: 2024 Mar 05 0245z 2000z"},
        {6, "Palehua Hawaii", "Issued: 2024 Mar 05 0245z 2200z"},
        {8, "IPS Learmonth Western Australia [Direct]", "       05/03/2024 0300z"},
    };
    for (const auto& c : cases) {
        SiteChoice s = SiteValues(b, c.site);
        EXPECT_EQ(s.sourceText, c.source) << c.site;
        EXPECT_EQ(s.timeText, c.time) << c.site;
    }
    // Site 7 takes the seventh NOAA column, sites[6]; site 8 takes the IPS values.
    EXPECT_EQ(SiteValues(b, 7).sfu, b.noaa.sites[6].sfu);
    EXPECT_EQ(SiteValues(b, 8).sfu, b.ips.sfu);
}

// ---------------------------------------------------------------- download

struct ScriptedFetcher : BulletinFetcher {
    // Returned unchanged by every Fetch, so a test scripts a success or any failure without a
    // network.
    FetchResult next;
    // The last URL asked for, kept so the built address can be checked.
    std::string asked;
    FetchResult Fetch(const std::string& url) override {
        asked = url;
        return next;
    }
};

// Gives each test an empty temporary folder with the NOAA file and its ".bak" twin in it.
class DownloadTest : public moonrig::testing::TempDirTest {
protected:
    DownloadTest() : TempDirTest("flux_download") {}
    fs::path noaa() const { return dir_ / kNoaaFileName; }
    fs::path bak() const { return dir_ / "DownloadNOAA.bak"; }
};

// Starts from an older file so the replacement is visible. The test checks that no ".bak" is left
// after a good read.
TEST_F(DownloadTest, AGoodBulletinReplacesTheFileAndTheBakTwinGoes) {
    fs::copy_file(Data("noaa_two_issued.txt"), noaa());
    ScriptedFetcher f;
    f.next.body = Text(Data("noaa_bulletin.txt"));
    Bulletins b;
    // Issue number 3 ends up as version=3 in the query. Port 1 is never contacted, since the
    // fetcher is scripted.
    auto out = DownloadBulletin(f, BulletinKind::Noaa, NoaaIssueUrl("http://127.0.0.1:1/", 3), dir_, b);
    EXPECT_TRUE(out.updated);
    EXPECT_EQ(f.asked, "http://127.0.0.1:1/product.php?site=LSX&issuedby=IND&product=DAY&format=CI&version=3&glossary=0");
    ASSERT_EQ(out.messages.size(), 1u);
    EXPECT_EQ(out.messages[0], "Updated NOAA data.");
    EXPECT_EQ(Text(noaa()), f.next.body);
    EXPECT_FALSE(fs::exists(bak()));
    EXPECT_TRUE(out.read.ok());
    // The bulletins are refreshed from the new file: 14 is Learmonth's 245 MHz value in
    // noaa_bulletin.txt.
    EXPECT_EQ(b.noaa.sites[0].sfu[0], 14);
}

// With no earlier file in the folder, the failed rename is reported as a message of its own, and
// the download still writes and reads the new file.
TEST_F(DownloadTest, FirstRunReportsTheFailedRenameAndDownloadsAnyway) {
    ScriptedFetcher f;
    f.next.body = Text(Data("ips_bulletin.txt"));
    Bulletins b;
    auto out = DownloadBulletin(f, BulletinKind::Ips, kDefaultIpsUrl, dir_, b);
    ASSERT_EQ(out.messages.size(), 2u);
    EXPECT_EQ(out.messages[0], "File rename failed with error : 2");
    EXPECT_EQ(out.messages[1], "Updated IPS data.");
    EXPECT_TRUE(fs::exists(dir_ / kIpsFileName));
    EXPECT_EQ(b.ips.sfu[0], 15);
}

// Covers every fetch failure and every kind of bad body. In each case the good file must survive
// unchanged, the message must give the reason, and the bulletins must be read from the kept file.
TEST_F(DownloadTest, ABadDownloadKeepsThePreviousFileAndSaysWhy) {
    const std::string html = "<!DOCTYPE html>\n<html><body><h1>Service unavailable</h1></body></html>\n";
    struct Case {
        FetchResult fetched;
        const char* why;
    } cases[] = {
        {{FetchFailure::Http, "HTTP 404 Not Found", "<html>404</html>"}, "error (HTTP 404 Not Found)"},
        {{FetchFailure::Network, "Connection refused", ""}, "No connection to the server (Connection refused)"},
        {{FetchFailure::TimedOut, "", ""}, "timed out"},
        {{FetchFailure::Cancelled, "", ""}, "cancelled"},
        {{FetchFailure::Truncated, "", ""}, "cut off"},
        {{FetchFailure::None, "", ""}, "empty page"},
        {{FetchFailure::None, "", html}, "web page, not a bulletin"},
        {{FetchFailure::None, "", "just some text\n"}, "no \":Issued:\" line"},
        {{FetchFailure::None, "", Text(Data("noaa_truncated.txt"))}, "the 8800 MHz flux is blank"},
        {{FetchFailure::None, "", std::string(kBulletinSizeLimit + 1, ' ')}, "larger than a bulletin"},
    };
    const std::string good = Text(Data("noaa_bulletin.txt"));
    // The good file is rewritten before each case, so no case depends on what the previous one
    // left behind.
    for (const auto& c : cases) {
        { std::ofstream(noaa(), std::ios::binary) << good; }
        ScriptedFetcher f;
        f.next = c.fetched;
        Bulletins b;
        auto out = DownloadBulletin(f, BulletinKind::Noaa, "http://x/", dir_, b);
        EXPECT_FALSE(out.updated) << c.why;
        ASSERT_EQ(out.messages.size(), 1u) << c.why;
        // rfind with position 0 returning 0 is a starts-with test on the message.
        EXPECT_EQ(out.messages[0].rfind("  Error whilst downloading.\r\rReverted to previous NOAA data\r\r", 0), 0u)
            << out.messages[0];
        EXPECT_NE(out.messages[0].find(c.why), std::string::npos) << out.messages[0];
        EXPECT_EQ(Text(noaa()), good) << c.why;
        EXPECT_FALSE(fs::exists(bak())) << c.why;
        EXPECT_TRUE(out.read.ok()) << c.why;   // the previous file is read again
        EXPECT_EQ(b.noaa.sites[0].sfu[0], 14) << c.why;
    }
}

// An IPS download refused with no earlier file leaves nothing to revert to. No file is created,
// and the read reports Missing.
TEST_F(DownloadTest, AnHtmlPageForIpsIsRefusedToo) {
    ScriptedFetcher f;
    f.next.body = "<html><head><title>Learmonth</title></head></html>";
    Bulletins b;
    auto out = DownloadBulletin(f, BulletinKind::Ips, "http://x/", dir_, b);
    EXPECT_FALSE(out.updated);
    EXPECT_EQ(out.messages.back().rfind("   Error whilst downloading.\r\rReverted to previous IPS data.", 0), 0u);
    EXPECT_FALSE(fs::exists(dir_ / kIpsFileName));
    EXPECT_EQ(out.read.outcome, ReadOutcome::Missing);
}

}  // namespace
