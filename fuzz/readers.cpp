/*
 * Core fuzz readers for the program's outside inputs: station, receiver, home and last-file
 * pointer files, the flux store, NOAA and IPS bulletins, grid files and .xls workbooks. Each
 * writes the input into a scratch folder of its own under one per-process root, or passes the
 * bytes as text, and runs the program's reader. A refusal must carry a message and, where a
 * snapshot is taken, leave the state unchanged; the snapshots are ordered text lists, with reals
 * in exact hexadecimal so that any change shows. An acceptance must leave finite reals and no
 * visible nan or inf, and the flux store and grid files must read back as written. StopOnFault
 * aborts on the first fault.
 */
#include "readers.h"

#include <unistd.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <vector>

#include "antenna/antenna.h"
#include "antenna/reference_grid.h"
#include "astro/ephemeris.h"
#include "files/home_file.h"
#include "files/station_load.h"
#include "files/workbook.h"
#include "flux/bulletin.h"
#include "flux/flux_store.h"
#include "flux/flux_windows.h"
#include "home/locator.h"
#include "link/engine.h"
#include "link/fields.h"
#include "receiver/rx_fields.h"
#include "receiver/rx_file.h"
#include "view/prompts.h"

namespace moonrig::fuzz {
namespace fs = std::filesystem;

namespace {

// The scratch folders of this process, removed at its end.
struct Scratch {
    // The process id in the folder name keeps concurrent fuzz processes apart.
    fs::path root = fs::temp_directory_path() / ("moonrig-fuzz-" + std::to_string(::getpid()));
    ~Scratch() {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing when removal fails.
        fs::remove_all(root, ec);
    }
};

// ---------------------------------------------------------------- what a calculator shows

// A calculator in its start state, with a fixed clock and a prompter that
// answers every question with `answer` (the safe answer when none is given).
struct Session {
    Calculator c;
    ScriptedPrompter prompter;
    explicit Session(std::optional<PromptAnswer> answer = std::nullopt) {
        // Sixty-four copies of the one answer; without an answer the prompter's list stays empty.
        if (answer) prompter.answers.assign(64, *answer);
        c.prompter = &prompter;
        // A fixed clock, so that one input gives the same results on every run.
        c.clockUtc = [] { return CivilTime{2026, 12, 13, 0, 0, 0}; };
        InitialiseStartState(c);
    }
};

// Looks at each run of three characters; OR with 0x20 lowers ASCII letters, so "NaN", "INF" and
// "nan" all match; texts shorter than three characters never match, and the i + 3 bound avoids
// subtracting from a small size.
bool ShowsNonFinite(const std::string& text) {
    for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
        const auto lower = [&](std::size_t k) { return static_cast<char>(text[i + k] | 0x20); };
        if ((lower(0) == 'n' && lower(1) == 'a' && lower(2) == 'n') || (lower(0) == 'i' && lower(1) == 'n' && lower(2) == 'f'))
            return true;
    }
    return false;
}

std::string RealText(long double v) {
    char buf[64];
    // %La prints the long double in hexadecimal, exactly, so two values that differ at all give
    // different texts.
    std::snprintf(buf, sizeof buf, "%La", v);
    return buf;
}

// Every field of a record as text, exactly.
template <class Record>
void AddFields(std::vector<std::string>& out, const std::vector<Field<Record>>& fields, const Record& r,
               const char* scope) {
    // Each field holds a member pointer in a variant; the visitor turns strings as they are,
    // floating members exactly through RealText and any other type through std::to_string.
    for (const auto& f : fields) {
        std::string v = std::visit(
            [&](auto m) -> std::string {
                using T = std::decay_t<decltype(r.*m)>;
                if constexpr (std::is_same_v<T, std::string>) return r.*m;
                else if constexpr (std::is_floating_point_v<T>) return RealText(r.*m);
                else return std::to_string(r.*m);
            },
            f.member);
        // Entries read "scope.name=value", e.g. "A.LNANf=0x..." for a station field.
        out.push_back(std::string(scope) + "." + std::string(f.name) + "=" + v);
    }
}

// What the calculator holds and shows, for telling whether anything changed.
std::vector<std::string> StateOf(const Calculator& c) {
    // The order is fixed: link fields, station A and B fields, results of A and B, then link panel
    // texts and every station panel text; FirstDifference compares by position, so both snapshots
    // must be built this way.
    std::vector<std::string> out;
    AddFields(out, LinkFields(), c.link, "Link");
    AddFields(out, StationFields(), c.st(Station::A), "A");
    AddFields(out, StationFields(), c.st(Station::B), "B");
    AddFields(out, ResultFields(), c.res(Station::A), "A");
    AddFields(out, ResultFields(), c.res(Station::B), "B");
    for (const auto& p : c.display.link) out.push_back(p.text);
    for (const auto& station : c.display.station)
        for (const auto& p : station) out.push_back(p.text);
    return out;
}

// The first state entry that differs, for the fault's text.
std::string FirstDifference(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    // Compares the common prefix entry by entry and reports the first pair as "old became new";
    // when the prefix matches but the lengths differ, a size message is given, and identical lists
    // give an empty string.
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i)
        if (before[i] != after[i]) return before[i] + " became " + after[i];
    return before.size() == after.size() ? std::string() : "the state's size changed";
}

// A real of the records that is not finite, or a visible panel that shows nan or inf.
std::string NonFinite(const Calculator& c) {
    // Panels are checked first and hidden ones are ignored, whatever their text.
    for (const auto& p : c.display.link)
        if (p.visible && ShowsNonFinite(p.text)) return "a panel shows \"" + p.text + "\"";
    for (const auto& station : c.display.station)
        for (const auto& p : station)
            if (p.visible && ShowsNonFinite(p.text)) return "a station panel shows \"" + p.text + "\"";
    auto reals = [](const auto& fields, const auto& r, const char* scope) -> std::string {
        for (const auto& f : fields)
            if (auto m = std::get_if<Real std::remove_cvref_t<decltype(r)>::*>(&f.member); m && !std::isfinite(r.*(*m)))
                return std::string(scope) + "." + std::string(f.name) + " is " + RealText(r.*(*m));
        return {};
    };
    // The reals are checked in order: A's station fields and results, then B's, then the link.
    for (Station s : {Station::A, Station::B}) {
        const char* scope = s == Station::A ? "A" : "B";
        if (auto bad = reals(StationFields(), c.st(s), scope); !bad.empty()) return bad;
        if (auto bad = reals(ResultFields(), c.res(s), scope); !bad.empty()) return bad;
    }
    return reals(LinkFields(), c.link, "Link");
}

// The length comes from the span, so bytes of zero inside the input are kept.
std::string Text(Input in) { return std::string(reinterpret_cast<const char*>(in.data()), in.size()); }

// A refusal must say why and change nothing.
std::string CheckRefusal(const std::string& message, const std::vector<std::string>& before,
                         const std::vector<std::string>& after, const char* what) {
    // A missing message is reported before any change of state is looked for.
    if (message.empty()) return std::string(what) + " was refused without a message";
    if (auto d = FirstDifference(before, after); !d.empty()) return std::string(what) + " was refused but " + d;
    return {};
}

}  // namespace

fs::path ScratchFolder(std::string_view reader) {
    // Built on first use and destroyed at process exit, which removes every reader's folder at
    // once; a failure to create the folder is ignored here.
    static Scratch scratch;
    fs::path folder = scratch.root / reader;
    std::error_code ec;
    fs::create_directories(folder, ec);
    return folder;
}

fs::path WriteInput(const fs::path& folder, std::string_view name, Input in) {
    const fs::path p = folder / name;
    // The file is truncated, so each input replaces the previous one of the same name; the
    // temporary stream closes, and so flushes, at the end of the statement.
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(in.data()), static_cast<std::streamsize>(in.size()));
    return p;
}

// Returns 0 to libFuzzer when there is no fault; otherwise prints the fault and aborts, which
// libFuzzer treats as a crash for this input.
int StopOnFault(const Outcome& o) {
    if (o.fault.empty()) return 0;
    std::fprintf(stderr, "moonrig fuzz: %s\n", o.fault.c_str());
    std::abort();
}

// ---------------------------------------------------------------- station file

Outcome ReadStationFile(Input in) {
    // Each way runs on a fresh Session and fresh StationFiles, so one load cannot affect the next.
    const fs::path folder = ScratchFolder("station_file");
    const fs::path file = WriteInput(folder, "fuzz.cal", in);
    Outcome out;
    struct Way {
        files::LoadMode mode;
        std::optional<PromptAnswer> answer;
    };
    // The frequency and distance questions answered both ways.
    for (const Way w : {Way{files::LoadMode::Home, std::nullopt}, Way{files::LoadMode::Dx, PromptAnswer::Yes},
                        Way{files::LoadMode::Combined, PromptAnswer::Yes}}) {
        Session s(w.answer);
        files::StationFiles f;
        f.programDir = folder;
        f.fallBackToDefault = false;
        f.rememberLastFile = false;
        const auto before = StateOf(s.c);
        // A copy of the record buffer's raw bytes, compared after a refusal.
        const std::vector<std::uint8_t> bufferBefore(f.record.Raw().begin(), f.record.Raw().end());
        const files::LoadResult r = files::LoadButton(s.c, f, w.mode, file);
        if (r.ok()) {
            out.accepted = true;
            if (auto bad = NonFinite(s.c); !bad.empty()) return {true, "after a station file load: " + bad};
            // An accepted load still goes on to the next way; the input is accepted when any way
            // loads.
            continue;
        }
        if (auto bad = CheckRefusal(r.status.message, before, StateOf(s.c), "a station file"); !bad.empty())
            return {false, bad};
        if (!std::equal(bufferBefore.begin(), bufferBefore.end(), f.record.Raw().begin(), f.record.Raw().end()))
            return {false, "a station file was refused but the record buffer changed"};
    }
    return out;
}

// ---------------------------------------------------------------- receiver file

namespace {
// The receiver state's fields as text in their listed order, reals exactly.
std::vector<std::string> RxStateOf(const RxCalcState& s) {
    std::vector<std::string> out;
    for (const auto& f : RxStateFields())
        out.push_back(std::visit(
            [&](auto m) -> std::string {
                using T = std::decay_t<decltype(s.*m)>;
                if constexpr (std::is_floating_point_v<T>) return RealText(s.*m);
                else return std::to_string(s.*m);
            },
            f.Member));
    return out;
}
}  // namespace

Outcome ReadRxFile(Input in) {
    const fs::path file = WriteInput(ScratchFolder("rx_file"), "fuzz.rec", in);
    // Refusal compares only the state; the results are checked for finiteness after an acceptance.
    RxCalcState s = StartupRxCalcState();
    RxCalcResults r = StartupRxCalcResults();
    RxDataFile rx;
    const auto before = RxStateOf(s);
    const files::FileStatus st = moonrig::ReadRxFile(rx, file, s, r);
    if (!st.ok()) return {false, CheckRefusal(st.message, before, RxStateOf(s), "a receiver file")};
    for (const auto& f : RxResultFields())
        if (!std::isfinite(r.*f.Member)) return {true, std::string("after a receiver file: ") + f.Name + " is not finite"};
    for (const auto& f : RxStateFields())
        if (auto m = std::get_if<long double RxCalcState::*>(&f.Member); m && !std::isfinite(s.*(*m)))
            return {true, std::string("after a receiver file: ") + f.Name + " is not finite"};
    return {true, {}};
}

// ---------------------------------------------------------------- home file

namespace {
// Nine entries in fixed order, the confirmed position included.
std::vector<std::string> HomeStateOf(const HomeData& h) {
    return {RealText(h.HomeLat),   RealText(h.HomeLon),      RealText(h.HomeHeight),
            RealText(h.HomeUtcOffset), h.HomeCallSign, h.HomeLocationName,
            h.HomeLocator,         RealText(h.ConfirmedLat), RealText(h.ConfirmedLon)};
}
}  // namespace

Outcome ReadHomeFile(Input in) {
    const fs::path folder = ScratchFolder("home_file");
    WriteInput(folder, files::kHomeFileName, in);
    HomeData home;
    // Non-zero values before the read, so a refusal that overwrote any of them shows in the
    // comparison.
    home.HomeLat = -37.9375L, home.HomeLon = 144.958333L, home.HomeHeight = 35, home.HomeUtcOffset = 10;
    home.HomeCallSign = "VK3ABC", home.HomeLocationName = "Melbourne";
    files::HomeFile reader;
    const auto before = HomeStateOf(home);
    // The reader gets the folder, not the file: the input was written under kHomeFileName above.
    const files::FileStatus st = files::ReadHomeData(reader, folder, home);
    if (!st.ok()) return {false, CheckRefusal(st.message, before, HomeStateOf(home), "a home file")};
    // The position goes to the locator and to the ephemeris.
    if (PositionToLocator(home.HomeLat, home.HomeLon).size() != 6)
        return {true, "the home file's position " + RealText(home.HomeLat) + ", " + RealText(home.HomeLon) +
                          " gives no locator"};
    // The position also feeds one Moon computation at a fixed instant and 1296; a non-finite
    // azimuth or elevation is a fault.
    const auto m = astro::compute({static_cast<double>(home.HomeLat), static_cast<double>(home.HomeLon),
                                   static_cast<double>(home.HomeHeight)},
                                  {2026, 3, 14, 12, 0, 0}, astro::Body::Moon, 1296);
    if (!std::isfinite(m.GetAzimuth()) || !std::isfinite(m.GetElevation()))
        return {true, "the home file's position gives a Moon position that is not finite"};
    return {true, {}};
}

// ---------------------------------------------------------------- last-file pointer

Outcome ReadLastFile(Input in) {
    const fs::path folder = ScratchFolder("last_file");
    WriteInput(folder, files::kLastFilePointerName, in);
    Calculator c;
    ScriptedPrompter prompter;
    // A prompter with no scripted answers.
    c.prompter = &prompter;
    files::StationFiles f;
    f.programDir = folder;
    const fs::path chosen = files::StartUpStationFile(c, f);
    // An empty path counts as not accepted, with no fault.
    if (chosen.empty()) return {false, {}};
    // Whatever the pointer holds, the file followed lies in the program folder.
    if (chosen.parent_path() != folder || !files::NamesFileInFolder(f.LastFileName))
        return {true, "the last-file pointer led to " + chosen.string()};
    return {true, {}};
}

// ---------------------------------------------------------------- flux store

namespace {
// Exact comparison of every field; a NaN never equals itself, so a record with a NaN does not
// count as read back.
bool SameEntry(const FluxEntry& a, const FluxEntry& b) {
    return a.FrequencyMHz == b.FrequencyMHz && a.FluxSfu == b.FluxSfu && a.SourceText == b.SourceText &&
           a.TimeText == b.TimeText && a.DateTime == b.DateTime;
}

// The calculator's reals and panels first, then each observatory flux and each point of the
// current flux chart.
std::string FluxFigures(const Calculator& c) {
    if (auto bad = NonFinite(c); !bad.empty()) return bad;
    for (double v : c.flux.observatory)
        if (!std::isfinite(v)) return "an observatory flux is not finite";
    for (const auto& p : CurrentSfuSeries(c))
        if (!std::isfinite(p.mhz) || !std::isfinite(p.sfu)) return "a point of the flux chart is not finite";
    return {};
}
}  // namespace

Outcome ReadFluxStore(Input in) {
    const fs::path folder = ScratchFolder("flux_store");
    const fs::path store = WriteInput(folder, kFluxStoreName, in);
    const StoreContents s = ReadStore(store);
    // Only a silent refusal is a fault; the state is not compared for this reader.
    if (!s.status.ok()) {
        if (s.status.message.empty()) return {false, "a flux store was refused without a message"};
        return {false, {}};
    }
    // The count is integer division, so trailing bytes short of a record are not one: an input two
    // and a half records long must give two records.
    if (s.records.size() != in.size() / kFluxRecordSize) return {true, "the flux store's records were not all read"};
    if (s.records.empty()) return {true, {}};
    // What is read is written back unchanged.
    std::vector<std::uint8_t> again;
    // Each record is encoded again and the bytes written to a second file, which must read with
    // the same entries in the same places.
    for (const auto& r : s.records) {
        const auto b = EncodeFluxRecord(r);
        again.insert(again.end(), b.begin(), b.end());
    }
    const StoreContents back = ReadStore(WriteInput(folder, "again.dta", again));
    if (!back.status.ok()) return {true, "a flux record written back does not read: " + back.status.message};
    for (std::size_t i = 0; i < s.records.size(); ++i)
        for (int e = 0; e < kFluxEntries; ++e)
            if (!SameEntry(s.records[i].entries[e], back.records[i].entries[e]))
                return {true, "flux record " + std::to_string(i + 1) + ", entry " + std::to_string(e) +
                                  " does not read back as written"};
    // The browser shows the first and the last record.
    Session session;
    // The first and the last record; with a single record both are record 1.
    for (int n : {1, static_cast<int>(s.records.size())}) {
        // The record is read by number from the store file, not taken from the earlier whole read.
        const RecordRead r = ReadRecord(store, n, 46000.5);
        if (!r.status.ok()) return {true, "a flux store read whole refuses record " + std::to_string(n)};
        ShowRecord(session.c, r.record);
        ShowFluxList(session.c);
        RedrawFluxChart(session.c);
        Recalculate(session.c);
        PresentResults(session.c);
        if (auto bad = FluxFigures(session.c); !bad.empty()) return {true, "after flux record " + std::to_string(n) + ": " + bad};
        // Entry 0 of each shown record must carry a finite date with a non-empty text.
        if (!std::isfinite(r.record.entries[0].DateTime) || FluxDateTimeText(r.record.entries[0].DateTime).empty())
            return {true, "flux record " + std::to_string(n) + " has no date text"};
    }
    return {true, {}};
}

// ---------------------------------------------------------------- bulletins

namespace {
// The issue text, then for each site its name and time joined by '|' and each flux value.
std::vector<std::string> NoaaStateOf(const NoaaBulletin& b) {
    std::vector<std::string> out{b.issued};
    for (const auto& s : b.sites) {
        out.push_back(s.name + "|" + s.time);
        for (int v : s.sfu) out.push_back(std::to_string(v));
    }
    return out;
}
// Name, date and time, then each flux value.
std::vector<std::string> IpsStateOf(const IpsBulletin& b) {
    std::vector<std::string> out{b.name, b.date, b.time};
    for (int v : b.sfu) out.push_back(std::to_string(v));
    return out;
}

// The sites a reader offers, each chosen in turn as the bulletin window does
// (the store question answered No).
std::string ChooseSites(const Bulletins& b, std::initializer_list<int> sites) {
    // One store path in the bulletin folder is shared by every selection.
    const fs::path store = ScratchFolder("bulletin") / kFluxStoreName;
    for (int site : sites) {
        const bool selectable = site == kIpsSite ? IpsSiteSelectable(b.ips) : NoaaSiteSelectable(b.noaa, site);
        // Sites the bulletin cannot offer are skipped, not counted as faults.
        if (!selectable) continue;
        // A fresh Session answering No for each site, so one choice does not carry into the next.
        Session session(PromptAnswer::No);
        SelectSite(session.c, b, site, store);
        ShowFluxList(session.c);
        RedrawFluxChart(session.c);
        Recalculate(session.c);
        PresentResults(session.c);
        if (auto bad = FluxFigures(session.c); !bad.empty()) return "after choosing site " + std::to_string(site) + ": " + bad;
    }
    return {};
}

// Every flux must lie in -1 to 99999 inclusive.
template <class B>
std::string SfuInRange(const B& sfu) {
    for (int v : sfu)
        if (v < -1 || v > 99999) return "a flux of " + std::to_string(v) + " sfu was read";
    return {};
}
}  // namespace

Outcome ReadNoaaBulletin(Input in) {
    Bulletins b;
    const auto before = NoaaStateOf(b.noaa);
    const BulletinRead r = ReadNoaaText(Text(in), "fuzz.txt", b.noaa);
    if (!r.ok()) return {false, CheckRefusal(r.message, before, NoaaStateOf(b.noaa), "a NOAA bulletin")};
    for (const auto& s : b.noaa.sites)
        if (auto bad = SfuInRange(s.sfu); !bad.empty()) return {true, bad};
    // The NOAA sites are tried as numbers 1 to 7.
    return {true, ChooseSites(b, {1, 2, 3, 4, 5, 6, 7})};
}

Outcome ReadIpsBulletin(Input in) {
    Bulletins b;
    const auto before = IpsStateOf(b.ips);
    const BulletinRead r = ReadIpsText(Text(in), "fuzz.txt", b.ips);
    if (!r.ok()) return {false, CheckRefusal(r.message, before, IpsStateOf(b.ips), "a Learmonth bulletin")};
    if (auto bad = SfuInRange(b.ips.sfu); !bad.empty()) return {true, bad};
    // An IPS bulletin offers only the one site, kIpsSite.
    return {true, ChooseSites(b, {kIpsSite})};
}

// ---------------------------------------------------------------- grid files

namespace {
// Each band's reference rows of a grid applied to a calculator; at most the
// first rows that read, so that one input stays quick.
std::string ApplyRows(const GridTable& g) {
    // The bound on applied rows per band; rows that fail do not count towards it.
    constexpr int kRowsApplied = 4;
    for (int band : kReferenceBands) {
        // A fresh Session for each band, with both stations on a Yagi and their pick target set,
        // before the band is taken.
        Session session;
        for (Station s : {Station::A, Station::B}) {
            SelectYagi(session.c, s);
            session.c.st(s).YagiPickTarget = true;
        }
        TakeReferenceBand(session.c, band);
        int applied = 0;
        for (int row = 0; row < g.rows && applied < kRowsApplied; ++row) {
            std::string error;
            const bool ok = ApplyReferenceRow(session.c, g, band, row, "fuzz.ini", error);
            if (ok) {
                ++applied;
                if (auto bad = NonFinite(session.c); !bad.empty())
                    return "after row " + std::to_string(row) + " of the " + std::to_string(band) + " MHz table: " + bad;
            } else if (row >= kReferenceFirstRow && !g.Cell(0, row).empty() &&
                       g.Cell(0, row).find_first_not_of(" \t") != std::string::npos && error.empty()) {
                return "row " + std::to_string(row) + " was not applied and nothing says why";
            }
        }
    }
    return {};
}
}  // namespace

Outcome ReadGridFile(Input in) {
    std::string error;
    const auto g = GridFromText(Text(in), "fuzz.ini", error);
    if (!g) return {false, error.empty() ? "a grid file was refused without a message" : std::string()};
    // Both factors are widened to size_t before the product, so a large grid does not overflow
    // int.
    if (g->cells.size() != static_cast<std::size_t>(g->columns) * static_cast<std::size_t>(g->rows))
        return {true, "a grid's cells do not match its size"};
    // What is read is written back unchanged.
    const auto again = GridFromText(GridToText(*g), "again.ini", error);
    if (!again) return {true, "a grid written back does not read: " + error};
    // The round trip must give a grid that compares equal, cells and size alike.
    if (!(*again == *g)) return {true, "a grid does not read back as written"};
    return {true, ApplyRows(*g)};
}

// ---------------------------------------------------------------- .xls workbooks

Outcome ReadXlsWorkbook(Input in) {
    const fs::path file = WriteInput(ScratchFolder("xls_workbook"), "fuzz.xls", in);
    std::string error;
    int lastDone = 0;
    bool progressSound = true;
    // The progress rule is the same as for .xlsx: done strictly rising and never above the total.
    const auto sheet = files::ImportXls(
        file, [&](int done, int total) { progressSound = progressSound && done > lastDone && done <= total; lastDone = done; },
        error);
    if (!sheet) return {false, error.empty() ? "an .xls workbook was refused without a message" : std::string()};
    if (!progressSound) return {true, "the import's progress went backwards or beyond its total"};
    return {true, CheckImportedSheet(*sheet)};
}

// Shared by the .xls reader here and the .xlsx reader: the size must match its cells, then the
// sheet is fitted to kReferenceGridColumns with kReferenceFirstRow and its rows applied.
std::string CheckImportedSheet(const GridTable& sheet) {
    if (sheet.cells.size() != static_cast<std::size_t>(sheet.columns) * static_cast<std::size_t>(sheet.rows))
        return "an imported sheet's cells do not match its size";
    return ApplyRows(files::FitImportedSheet(sheet, kReferenceGridColumns, 1, kReferenceFirstRow));
}

// ---------------------------------------------------------------- by name

std::span<const Reader> CoreReaders() {
    // The names under which a driver chooses a reader, one per core reader in this file.
    static constexpr Reader kReaders[] = {
        {"station_file", &ReadStationFile},   {"rx_file", &ReadRxFile},
        {"home_file", &ReadHomeFile},         {"last_file", &ReadLastFile},
        {"flux_store", &ReadFluxStore},       {"noaa_bulletin", &ReadNoaaBulletin},
        {"ips_bulletin", &ReadIpsBulletin},   {"grid_ini", &ReadGridFile},
        {"xls_workbook", &ReadXlsWorkbook},
    };
    return kReaders;
}

}  // namespace moonrig::fuzz
