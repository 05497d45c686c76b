// What the flux windows do to the calculator: choosing a site, storing and
// showing records, the flux list, the chart's series and its spinners, and
// the Sun noise following the flux.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "flux/flux_windows.h"
#include "link/calculator.h"
#include "link/engine.h"
#include "temp_dir.h"
#include "files/source_dir.h"

namespace fs = std::filesystem;
using namespace moonrig;

namespace {

// Builds a path under the source tree's tests/data folder, so the bulletin files are found
// wherever the tests run from.
fs::path Data(const std::string& name) { return moonrig::SourceDirectory() / "tests" / "data" / name; }

// Each test gets its own temporary folder, a Calculator whose prompts go to a scripted prompter,
// the start state, and an empty flux store in that folder.
class FluxWindowsTest : public moonrig::testing::TempDirTest {
protected:
    FluxWindowsTest() : TempDirTest("flux_windows") {}
    void SetUp() override {
        // The base SetUp runs first because store() is built from dir_, which EnsureStore then
        // works on.
        TempDirTest::SetUp();
        // Wired in before anything runs so every prompt is answered from prompts.answers and
        // recorded in prompts.shown, which ChoosingASiteAndStoringIt reads back.
        c.prompter = &prompts;
        InitialiseStartState(c);
        ASSERT_TRUE(EnsureStore(store()).ok());
    }
    fs::path store() const { return dir_ / kFluxStoreName; }
    // Recalculate follows the frequency change so figures that hang on the frequency, such as the
    // band flux, match it before the test looks.
    void SetFrequency(double mhz) {
        c.link.Frequency = mhz;
        Recalculate(c);
    }
    Calculator c;
    ScriptedPrompter prompts;
};

// Entry e gets 100.4 + e sfu at kFluxEntryMHz[e], with one source text, the given time text and
// the date value 45356.75. Entry 13 (432 MHz) is 113.4, which the list shows as "432 MHz sfu =
// 113".
FluxRecord Stored(const std::string& time) {
    FluxRecord r;
    for (int e = 0; e < kFluxEntries; ++e) {
        // The date value 45356.75 is three quarters of a day past the 45356.5 that
        // FluxDateTimeText shows as 12:00, so it reads as 18:00 when the time text gives no time.
        r.entries[e] = {kFluxEntryMHz[e], 100.0 + e + 0.4, "IPS Learmonth Western Australia [Direct]", time, 45356.75};
    }
    return r;
}

TEST_F(FluxWindowsTest, ShowingARecordRoundsTheObservatoryValuesAndFillsTheList) {
    SetFrequency(432);
    // The leading spaces of the time text are dropped in the list's time line.
    ShowRecord(c, Stored("       05/03/2024 0300z"));
    FluxListView v = ShowFluxList(c);
    // 245..2695 MHz rounded, the others as stored.
    EXPECT_EQ(FluxTableValue(c, 245), 100);
    EXPECT_EQ(FluxTableValue(c, 2695), 104);
    EXPECT_EQ(c.link.SolarFlux, 104);
    EXPECT_DOUBLE_EQ(FluxTableValue(c, 4995), 105.4);
    EXPECT_DOUBLE_EQ(FluxTableValue(c, 3400), 129.4);
    EXPECT_DOUBLE_EQ(c.link.SolarFluxAtFreq, FluxTableValue(c, 432));   // PickBandFlux at 432
    EXPECT_EQ(c.flux.adjustedText, "432 MHz sfu = 113");
    ASSERT_EQ(v.panels.size(), 30u);
    EXPECT_EQ(v.panels[0], (std::pair<std::string, std::string>{"  245 MHz      ", "100"}));
    EXPECT_EQ(v.panels[29].first, "32000 MHz  ");
    // 1.73 × 107.4 = 185.80, shown rounded as "186".
    EXPECT_EQ(v.panels[29].second, "186");   // 1.73 x the 15400 MHz value 107.4
    EXPECT_EQ(v.tenSeven, "10.7cm sfu  104");
    EXPECT_EQ(v.time, "05/03/2024 0300z");
    // The source text is cut to its first 25 characters, "IPS Learmonth Western Aus", before the
    // time is added.
    EXPECT_EQ(c.view.FluxOrigin, "IPS Learmonth Western Aus 05/03/2024 0300z");

    // With no usable time in the text, the list falls back on the record's date value.
    ShowRecord(c, Stored("Spare"));
    EXPECT_EQ(ShowFluxList(c).time, "05/03/2024 18:00:00");
    // A bare "0300z" carries no date, so the time line stays empty.
    ShowRecord(c, Stored("0300z"));
    EXPECT_EQ(ShowFluxList(c).time, "");
}

TEST_F(FluxWindowsTest, ANoDataEntryNeverBecomesANegativeBandFlux) {
    SetFrequency(432);
    FluxRecord r = Stored("x");
    // -1 marks a missing value; the band flux then shows as 0 and "NA" rather than a negative
    // figure that would upset the Sun noise.
    r.entries[13].FluxSfu = -1;   // 432 MHz without data
    ShowRecord(c, r);
    ShowFluxList(c);
    RedrawFluxChart(c);
    EXPECT_EQ(c.link.SolarFluxAtFreq, 0);
    EXPECT_TRUE(std::isfinite(static_cast<double>(c.res(Station::A).SunY)));
    EXPECT_EQ(c.display.at(Station::A, StationPanel::SolarFluxAtFreq).text, "NA");
}

TEST_F(FluxWindowsTest, ChoosingASiteAndStoringIt) {
    Bulletins b;
    ASSERT_TRUE(ReadNoaaFile(Data("noaa_bulletin.txt"), b.noaa).ok());
    prompts.answers = {PromptAnswer::Yes};
    // Site 3 of the NOAA bulletin, with the scripted Yes, stores one record in the test's store.
    SiteSelection s = SelectSite(c, b, 3, store());
    EXPECT_TRUE(s.stored);
    EXPECT_EQ(s.count, 1);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].prompt.text, "Do you wish save this\r   record to the Data Base ?\r");
    EXPECT_EQ(c.flux.observatory[4], 115);
    EXPECT_EQ(c.link.SolarFlux, 115);
    EXPECT_EQ(c.link.SolarFluxAtFreq, 115);   // InterpolateFluxTable
    // Every stored entry holds the value the table shows for its frequency, the bulletin's site
    // and issue line, and a date value of 0.
    RecordRead r = ReadRecord(store(), 1, 0);
    for (int e = 0; e < kFluxEntries; ++e) {
        EXPECT_EQ(r.record.entries[e].FrequencyMHz, kFluxEntryMHz[e]);
        EXPECT_EQ(r.record.entries[e].FluxSfu, FluxTableValue(c, kFluxEntryMHz[e])) << kFluxEntryMHz[e];
        EXPECT_EQ(r.record.entries[e].SourceText, "Sag Hill [MA]");
        EXPECT_EQ(r.record.entries[e].TimeText, "Issued: 2024 Mar 05 0245z 1700z");
        EXPECT_EQ(r.record.entries[e].DateTime, 0);
    }
    // Read back, the record gives the same table.
    Calculator again;
    InitialiseStartState(again);
    ShowRecord(again, r.record);
    for (int mhz : kFluxEntryMHz) EXPECT_DOUBLE_EQ(FluxTableValue(again, mhz), FluxTableValue(c, mhz)) << mhz;

    // With No answered, nothing is stored and the store keeps its single record.
    prompts.answers = {PromptAnswer::No};
    EXPECT_FALSE(SelectSite(c, b, 1, store()).stored);
    EXPECT_EQ(ReadStore(store()).records.size(), 1u);
}

TEST_F(FluxWindowsTest, CurrentSeriesMarksTheOperatingBand) {
    ShowRecord(c, Stored("x"));
    SetFrequency(144);
    // At 144 MHz no operating-band point is added to the series.
    auto s = CurrentSfuSeries(c);
    EXPECT_EQ(s.size(), 9u);   // the eight observatory points and the 24048 MHz table value
    SetFrequency(1296);
    // Set after SetFrequency, so the series takes this value and not the one Recalculate worked
    // out.
    c.link.SolarFluxAtFreq = 77;
    s = CurrentSfuSeries(c);
    ASSERT_EQ(s.size(), 10u);
    // The operating-band point sits at index 3, after the observatory points below 1296 MHz.
    EXPECT_EQ(s[3].mhz, 1296);
    EXPECT_EQ(s[3].sfu, 77);
    SetFrequency(24048);
    c.link.SolarFluxAtFreq = 55;
    s = CurrentSfuSeries(c);
    ASSERT_EQ(s.size(), 10u);
    // At 24048 MHz the series holds two points at one frequency: the band value (index 8) and the
    // table value (index 9).
    EXPECT_EQ(s[8].mhz, 24048);
    EXPECT_EQ(s[8].sfu, 55);
    EXPECT_EQ(s[9].mhz, 24048);
    EXPECT_DOUBLE_EQ(s[9].sfu, FluxTableValue(c, 24048));
    EXPECT_EQ(BandMarkCaptions(c)[6], "55");
    EXPECT_EQ(BandMarkCaptions(c)[0], "113");
}

TEST_F(FluxWindowsTest, SpinnersKeepTheirLimitsAndTheSunNoiseFollows) {
    SetFrequency(2320);
    c.link.SolarFlux = 61;
    // Two steps down from 61 stop at 60, the spinner's lower limit.
    StepBaseFlux(c, false);
    StepBaseFlux(c, false);
    EXPECT_EQ(c.link.SolarFlux, 60);
    EXPECT_TRUE(c.flux.derivedSfu);
    // The band flux is the 2695 MHz table value even though the operating frequency is 2320 MHz.
    EXPECT_EQ(c.link.SolarFluxAtFreq, FluxTableValue(c, 2695));   // interpolated after the redraw
    EXPECT_EQ(c.flux.statusCaption, "Extrapolated Flux Data");
    EXPECT_EQ(c.display[LinkPanel::FluxCaption].text, "Extrapolated Flux Data");
    c.link.SolarFlux = 219;
    // Two steps up from 219 stop at 220, the upper limit.
    StepBaseFlux(c, true);
    StepBaseFlux(c, true);
    EXPECT_EQ(c.link.SolarFlux, 220);

    c.link.SolarFluxAtFreq = 0.5;
    // One step down from 0.5 stops at 0 and never goes negative.
    StepBandFlux(c, false);
    EXPECT_EQ(c.link.SolarFluxAtFreq, 0);

    // The redraw pushes the flux into the budget: Sun Y as a fresh budget at that flux.
    for (double sfu : {80.0, 250.0}) {
        c.link.SolarFluxAtFreq = sfu;
        RedrawFluxChart(c);
        // The copy gets a fresh noise budget and recalculation at the same flux; the redraw must
        // already have given the identical Sun Y.
        Calculator ref = c;
        ComputeNoiseBudget(ref);
        Recalculate(ref);
        EXPECT_EQ(c.res(Station::A).SunY, ref.res(Station::A).SunY) << sfu;
        EXPECT_TRUE(std::isfinite(static_cast<double>(c.res(Station::A).SunY)));
        EXPECT_EQ(c.display[LinkPanel::FluxCaption].text, "Using previous file Flux Data");
    }
    c.link.SolarFluxAtFreq = 80;
    RedrawFluxChart(c);
    const auto low = c.res(Station::A).SunY;
    c.link.SolarFluxAtFreq = 250;
    RedrawFluxChart(c);
    // More flux must give a larger Sun Y: 250 sfu against 80 sfu.
    EXPECT_GT(c.res(Station::A).SunY, low);
}

TEST(FluxTexts, CaptionsAndFormats) {
    // The caption drops "Issued: " and the second time, keeping the date and the first time.
    EXPECT_EQ(FluxOriginCaption("Penticton Canada [BC]", "Issued: 2024 Mar 05 0245z 1700z"),
              "Penticton Canada [BC] 2024 Mar 05 0245z");
    EXPECT_EQ(CounterText(3, 7), "Record # 3 of 7");
    EXPECT_EQ(OperatingFrequencyText(10368), "10.368 GHz");
    EXPECT_EQ(OperatingFrequencyText(1296), "1296 MHz");
    // Date values count days from 30/12/1899, with the fraction as the time of day: 45356.5 is
    // noon.
    EXPECT_EQ(FluxDateTimeText(0), "30/12/1899 00:00:00");
    EXPECT_EQ(FluxDateTimeText(45356.5), "05/03/2024 12:00:00");
}

}  // namespace
