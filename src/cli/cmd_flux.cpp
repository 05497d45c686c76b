// moonrig-cli flux: read a bulletin, list the flux record store, or scale a
// 10.7 cm flux to every band, as the flux windows do.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "commands.h"
#include "flux/bulletin.h"
#include "flux/flux.h"
#include "flux/flux_store.h"
#include "flux/flux_windows.h"
#include "link/calculator.h"

namespace moonrig::cli {
namespace {

using Json = nlohmann::ordered_json;

const char* kUsage =
    "usage: moonrig-cli flux --noaa FILE [--json]\n"
    "       moonrig-cli flux --ips FILE [--json]\n"
    "       moonrig-cli flux --store FILE [--json]\n"
    "       moonrig-cli flux --base SFU [--json]\n"
    "\n"
    "--noaa FILE   read a NOAA daily flux bulletin and print each observatory column\n"
    "--ips FILE    read a Learmonth bulletin and print its last block\n"
    "--store FILE  list the records of a flux record store (FluxDataNew.dta)\n"
    "--base SFU    scale a 10.7 cm flux (60..220 sfu) to every listed frequency\n"
    "Fluxes are in sfu; -1 means no data. A bulletin field that does not read, a\n"
    "missing or damaged file, or a flux outside its range ends with exit status 2.\n";

constexpr std::array<int, 8> kObsMHz{245, 410, 610, 1415, 2695, 4995, 8800, 15400};

Json Fluxes(const std::array<int, 8>& v) {
    Json j = Json::object();
    for (int i = 0; i < 8; ++i) j[std::to_string(kObsMHz[i])] = v[i];
    return j;
}

void PrintHeader() {
    std::printf("  %-34s", "site");
    for (int mhz : kObsMHz) std::printf(" %6d", mhz);
    std::printf("\n");
}

void PrintRow(const std::string& site, const std::array<int, 8>& v) {
    std::printf("  %-34s", site.c_str());
    for (int x : v) std::printf(" %6d", x);
    std::printf("\n");
}

int Noaa(const std::string& file, bool json) {
    NoaaBulletin b;
    BulletinRead r = ReadNoaaFile(file, b);
    if (!r.ok()) throw UsageError{r.message};
    Bulletins all;
    all.noaa = b;
    if (json) {
        Json j;
        j["Issued"] = b.issued;
        j["Sites"] = Json::array();
        for (int s = 1; s <= kNoaaSites; ++s) {
            SiteChoice c = SiteValues(all, s);
            j["Sites"].push_back({{"Site", s},
                                  {"Column", kNoaaColumnCaptions[s - 1]},
                                  {"Name", b.sites[s - 1].name},
                                  {"Time", b.sites[s - 1].time},
                                  {"Selectable", NoaaSiteSelectable(b, s)},
                                  {"SourceText", c.sourceText},
                                  {"TimeText", c.timeText},
                                  {"Sfu", Fluxes(b.sites[s - 1].sfu)}});
        }
        std::printf("%s\n", j.dump(2).c_str());
        return 0;
    }
    std::printf("  %s\n", NoaaCaption(b).c_str());
    PrintHeader();
    for (int s = 1; s <= kNoaaSites; ++s) {
        const auto& site = b.sites[s - 1];
        PrintRow(std::to_string(s) + " " + site.name + " " + site.time + "z" +
                     (NoaaSiteSelectable(b, s) ? "" : " (no data)"),
                 site.sfu);
    }
    return 0;
}

int Ips(const std::string& file, bool json) {
    Bulletins all;
    BulletinRead r = ReadIpsFile(file, all.ips);
    if (!r.ok()) throw UsageError{r.message};
    if (all.ips.name.empty()) throw UsageError{"\"" + file + "\" holds no Learmonth block."};
    SiteChoice c = SiteValues(all, kIpsSite);
    if (json) {
        Json j{{"Name", all.ips.name},
               {"Date", all.ips.date},
               {"Time", all.ips.time},
               {"Issued", IpsIssuedText(all.ips)},
               {"Selectable", IpsSiteSelectable(all.ips)},
               {"SourceText", c.sourceText},
               {"TimeText", c.timeText},
               {"Sfu", Fluxes(all.ips.sfu)}};
        std::printf("%s\n", j.dump(2).c_str());
        return 0;
    }
    std::printf("  %s\n", IpsIssuedText(all.ips).c_str());
    PrintHeader();
    PrintRow("8 " + all.ips.name + " " + all.ips.time + "z", all.ips.sfu);
    return 0;
}

int Store(const std::string& file, bool json) {
    StoreContents s = ReadStore(file);
    if (!s.status.ok()) throw UsageError{s.status.message};
    if (json) {
        Json j = Json::array();
        int n = 0;
        for (const auto& r : s.records) {
            Json e = Json::object();
            for (const auto& x : r.entries) e[std::to_string(x.FrequencyMHz)] = x.FluxSfu;
            j.push_back({{"Record", ++n},
                         {"SourceText", r.entries[0].SourceText},
                         {"TimeText", r.entries[0].TimeText},
                         {"DateTime", r.entries[0].DateTime},
                         {"Sfu", e}});
        }
        std::printf("%s\n", j.dump(2).c_str());
        return 0;
    }
    std::printf("  %zu record%s\n", s.records.size(), s.records.size() == 1 ? "" : "s");
    int n = 0;
    for (const auto& r : s.records) {
        std::printf("  #%-3d %-45s %s\n", ++n, r.entries[0].SourceText.c_str(), r.entries[0].TimeText.c_str());
        std::printf("       ");
        for (int i = 0; i < 8; ++i) std::printf(" %d:%.0f", r.entries[i].FrequencyMHz, r.entries[i].FluxSfu);
        std::printf("\n");
    }
    return 0;
}

int Base(const std::string& text, bool json) {
    errno = 0;
    char* end = nullptr;
    const double sfu = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(sfu))
        throw UsageError{"--base: not a number: '" + text + "'"};
    if (sfu < 60 || sfu > 220) throw UsageError{"--base must lie within 60..220 sfu (the chart's 10.7 cm spinner)"};
    Calculator c;
    c.link.SolarFlux = sfu;
    // Every band as the chart's spinner leaves it: the fixed spectrum shape, then the
    // table interpolated from the observatory entries it set.
    DeriveFluxFromBase(c.flux, c.link, c.link.Frequency);
    InterpolateFluxTable(c.flux, c.link);
    if (json) {
        Json j{{"SolarFlux", sfu}, {"Sfu", Json::object()}};
        for (int mhz : kFluxEntryMHz) j["Sfu"][std::to_string(mhz)] = FluxTableValue(c, mhz);
        std::printf("%s\n", j.dump(2).c_str());
        return 0;
    }
    std::printf("  10.7 cm flux %.0f sfu\n", sfu);
    for (int mhz : kFluxEntryMHz) std::printf("  %6d MHz %8.1f sfu\n", mhz, FluxTableValue(c, mhz));
    return 0;
}

int Run(const std::vector<std::string>& args) {
    std::string mode, value;
    bool json = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::printf("%s", kUsage);
            return 0;
        }
        if (a == "--json") {
            json = true;
        } else if (a == "--noaa" || a == "--ips" || a == "--store" || a == "--base") {
            if (!mode.empty()) throw UsageError{"give one of --noaa, --ips, --store and --base"};
            if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
            mode = a;
            value = args[++i];
        } else {
            throw UsageError{"unknown argument '" + a + "'\n" + kUsage};
        }
    }
    if (mode.empty()) throw UsageError{std::string("nothing to do\n") + kUsage};
    if (mode == "--noaa") return Noaa(value, json);
    if (mode == "--ips") return Ips(value, json);
    if (mode == "--store") return Store(value, json);
    return Base(value, json);
}

const Register kRegister{{"flux", "solar flux bulletins, the flux record store and 10.7 cm scaling", Run}};

}  // namespace
}  // namespace moonrig::cli
