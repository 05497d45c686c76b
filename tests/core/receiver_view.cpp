// The receiver calculator window's display model and operations: number
// formats, the spin controls' steps and limits, the import from the two
// stations, the boxes of the worked chain, unsuitable lines, the LNA and relay
// switches, the reference comparison and the receiver data file's dialogs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "receiver/rx_fields.h"
#include "receiver/rx_tables.h"
#include "receiver/rx_view.h"
#include "test_support.h"

namespace fs = std::filesystem;
using namespace moonrig;

namespace {

struct RxFixture : ::testing::Test {
    moonrig::testing::Fixture f;
    Calculator& c = f.c;
    RxView v;
    fs::path dir;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("moonrig_rxview_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        PresentReceiver(c, v);
    }
    void TearDown() override { fs::remove_all(dir); }

    const RxPanel& P(RxBox b) const { return v.display[b]; }
    std::string T(RxBox b) const { return v.display[b].text; }
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const auto& p : v.display.box) out.push_back(p.text + (p.visible ? "" : " (hidden)"));
        return out;
    }
};

}  // namespace

TEST(ReceiverView, SignificantDigitsThenDecimals) {
    struct Case {
        long double value;
        int significant, decimals;
        const char* want;
    };
    const Case cases[] = {
        {0.25L, 1, 2, "0.30"},           // the relay box: 0.25 dB shows as 0.30
        {0.04L, 1, 2, "0.04"},
        {0.24999999999999999L, 1, 2, "0.30"},   // binary noise of repeated steps does not decide a half
        {1296, 10, 0, "1296"},
        {0.054L, 3, 2, "0.05"},
        {19.0849L, 3, 1, "19.1"},
        {-159.0712L, 6, 2, "-159.07"},
        {0.0024937L, 5, 4, "0.0025"},
        {16.85L, 4, 0, "17"},            // 290 K in °c
        {-56.15L, 4, 0, "-56"},
        {123456, 4, 0, "123500"},        // more whole digits than significant ones
        {99.96L, 3, 1, "100.0"},         // the carry adds a digit
        {1.125L, 6, 2, "1.13"},          // halves go away from zero
        {-1.125L, 6, 2, "-1.13"},
        {0.005L, 6, 2, "0.01"},
        {0.004L, 6, 2, "0.00"},
        {-0.004L, 6, 2, "0.00"},         // no "-0.00"
        {0, 4, 2, "0.00"},
        {0.5L, 5, 0, "1"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(SignificantFixed(k.value, k.significant, k.decimals), k.want)
            << static_cast<double>(k.value) << " as " << k.significant << "/" << k.decimals;
}

TEST(ReceiverView, SpinControlStepsAndLimits) {
    struct Case {
        const char* what;
        RxInput input;
        long double RxCalcState::*field;
        long double from;
        StepDir dir;
        bool coarse;
        long double want;
    };
    using S = RxCalcState;
    const StepDir up = StepDir::Up, down = StepDir::Down;
    const Case cases[] = {
        {"VSWR 1.02 down", RxInput::Vswr, &S::Vswr, 1.02L, down, false, 1.01L},
        {"VSWR 1.01 down", RxInput::Vswr, &S::Vswr, 1.01L, down, false, 1.01L},
        {"VSWR coarse up", RxInput::Vswr, &S::Vswr, 1.25L, up, true, 1.35L},
        {"return loss floor", RxInput::ReturnLoss, &S::ReturnLossDb, 0.55L, down, false, 0.5L},
        {"relay coarse up", RxInput::RelayLoss, &S::RelayLossDb, 0.01L, up, true, 1.01L},
        {"relay below 0", RxInput::RelayLoss, &S::RelayLossDb, 0.005L, down, false, 0},
        {"bandwidth at 1 Hz, coarse", RxInput::Bandwidth, &S::BandwidthHz, 1, up, true, 1.01L},
        {"bandwidth below 1 Hz down", RxInput::Bandwidth, &S::BandwidthHz, 0.5L, down, true, 0.49L},
        {"bandwidth coarse up", RxInput::Bandwidth, &S::BandwidthHz, 120, up, true, 220},
        {"bandwidth floor", RxInput::Bandwidth, &S::BandwidthHz, 0.01L, down, false, 0.01L},
        {"bandwidth 1.5 coarse down", RxInput::Bandwidth, &S::BandwidthHz, 1.5L, down, true, 0.01L},
        {"LNA NF 0.02 down", RxInput::LnaNf, &S::LnaNfDb, 0.02L, down, false, 0.01L},
        {"LNA NF 0.01 down", RxInput::LnaNf, &S::LnaNfDb, 0.01L, down, false, 0},
        {"LNA gain 1 down", RxInput::LnaGain, &S::LnaGainDb, 1, down, false, 0.5L},
        {"LNA gain 0.9 down", RxInput::LnaGain, &S::LnaGainDb, 0.9L, down, false, 0},
        {"Rx NF coarse down", RxInput::RxNf, &S::RxNfDb, 0.3L, down, true, 0},
        {"sky 1.05 down", RxInput::ColdSky, &S::ColdSkyK, 1.05L, down, false, 0},
        {"sky coarse up", RxInput::ColdSky, &S::ColdSkyK, 8, up, true, 18},
        {"spill below 0", RxInput::SpillOver, &S::SpillOverK, 0.5L, down, false, 0},
        {"feed-through 1 down", RxInput::FeedThru, &S::FeedThruK, 1, down, false, 0},
        {"cable 1 below 0", RxInput::Cable1Length, &S::Cable1Length, 0.05L, down, false, 0},
        {"cable 2 negative, up", RxInput::Cable2Length, &S::Cable2Length, -5, up, true, 0},
        {"cable 2 coarse up", RxInput::Cable2Length, &S::Cable2Length, 0.1L, up, true, 1.1L},
    };
    for (const auto& k : cases) {
        RxCalcState s = StartupRxCalcState();
        s.*k.field = k.from;
        StepRxInput(s, k.input, k.dir, k.coarse);
        EXPECT_NEAR(static_cast<double>(s.*k.field), static_cast<double>(k.want), 1e-12)
            << k.what << ": want " << static_cast<double>(k.want) << " got " << static_cast<double>(s.*k.field);
    }

    // The mismatch follows whichever of VSWR and return loss was stepped.
    RxCalcState s = StartupRxCalcState();
    s.ReturnLossDb = 0.6L;
    StepRxInput(s, RxInput::ReturnLoss, StepDir::Down, false);
    EXPECT_NEAR(static_cast<double>(s.Vswr), 34.75, 0.01);
    StepRxInput(s, RxInput::Vswr, StepDir::Up, false);
    EXPECT_NEAR(static_cast<double>(s.ReturnLossDb), 0.5, 0.001);

    // Eighteen fine steps down from 0.19 dB reach the 0.01 dB step, not the
    // floor below it, however the binary sums fall.
    s.LnaNfDb = 0.19L;
    for (int i = 0; i < 18; ++i) StepRxInput(s, RxInput::LnaNf, StepDir::Down, false);
    EXPECT_NEAR(static_cast<double>(s.LnaNfDb), 0.01, 1e-12);
    StepRxInput(s, RxInput::LnaNf, StepDir::Down, false);
    EXPECT_EQ(s.LnaNfDb, 0);

    s.ConnectorCount = 0;
    StepRxInput(s, RxInput::ConnectorCount, StepDir::Down, false);
    EXPECT_EQ(s.ConnectorCount, 0);
}

TEST_F(RxFixture, WorkedChainAsTheBoxesShowIt) {
    struct Case {
        RxBox box;
        const char* want;
    };
    const Case cases[] = {
        {RxBox::Frequency, "1296 MHz"},        {RxBox::ColdSky, "8 K"},
        {RxBox::AntennaTemp, "39 K"},          {RxBox::Vswr, "1.25"},
        {RxBox::ReturnLoss, "19.1 dB"},        {RxBox::MismatchLoss, "0.05 dB"},
        {RxBox::RelayLoss, "0.01 dB"},         {RxBox::Cable1LossPerLength, "4.75 dB/100 m"},
        {RxBox::Cable2LossPerLength, "3.43 dB/100 m"},
        {RxBox::Cable1Length, "12.7 m"},       {RxBox::Cable1Att, "0.60 dB"},
        {RxBox::Cable2Att, "0.00 dB"},         {RxBox::ConnectorCount, "2"},
        {RxBox::ConnectorLoss, "0.09 dB"},     {RxBox::LnaGain, "35.0 dB"},
        {RxBox::LnaNf, "0.40 dB"},             {RxBox::LnaTemp, "27.98 K"},
        {RxBox::RxNf, "2.80 dB"},              {RxBox::RxTemp, "262.58 K"},
        {RxBox::Bandwidth, "120 Hz"},          {RxBox::TotalLoss2, "0.10 dB"},
        {RxBox::LossInK, "7.66 K"},            {RxBox::RxChainTemp, "35.75 K"},
        {RxBox::TotalLoss1, "0.60 dB"},        {RxBox::SystemTemp, "74.8 K"},
        {RxBox::SystemNf, "1.00 dB"},          {RxBox::NoisePower, "-159.07 dBm"},
        {RxBox::NoiseVoltage, "0.0025 uV"},    {RxBox::ResistorK, "290 K"},
        {RxBox::ResistorC, "17 °c"},           {RxBox::ReferenceValue, "Reference"},
        {RxBox::LnaSwitch, "LNA is on"},       {RxBox::RelaySwitch, "Antenna"},
        {RxBox::Cable2Heading, "Cable 2"},
    };
    for (const auto& k : cases) EXPECT_EQ(T(k.box), k.want) << rxBoxName(k.box);
    EXPECT_EQ(P(RxBox::LnaSwitch).face, RxColour::MoneyGreen);
    EXPECT_EQ(P(RxBox::MetricSwitch).face, RxColour::Green);
    EXPECT_EQ(P(RxBox::Vswr).face, RxColour::MoneyGreen);
    EXPECT_FALSE(P(RxBox::ResistorGroup).visible);
    EXPECT_FALSE(P(RxBox::NoiseChange).visible);
    EXPECT_FALSE(P(RxBox::MarkReflection).visible);
    EXPECT_EQ(P(RxBox::MarkCable1).colour, RxColour::Blue);
    EXPECT_EQ(P(RxBox::MarkRelay).colour, RxColour::Red);

    // Imperial: the same number of feet, a third of the attenuation.
    RxToggleMetric(c, v);
    EXPECT_EQ(T(RxBox::Cable1Length), "12.7 ft");
    EXPECT_EQ(T(RxBox::Cable1LossPerLength), "1.45 dB/100 ft");
    EXPECT_EQ(T(RxBox::Cable1Att), "0.18 dB");
    EXPECT_EQ(P(RxBox::MetricSwitch).face, RxColour::Red);

    // The relay loss in one significant digit.
    c.rx.RelayLossDb = 0.01L;
    for (int i = 0; i < 24; ++i) RxStep(c, v, RxInput::RelayLoss, StepDir::Up);
    EXPECT_EQ(T(RxBox::RelayLoss), "0.30 dB");
}

TEST_F(RxFixture, ImportCopiesTheStationsReceiveChain) {
    StationParams& a = c.st(Station::A);
    StationParams& b = c.st(Station::B);
    a.LNANf = 0.35L, a.LNAGain = 28, a.RxNF = 1.5L, a.RxBandwidth = 2500, a.SpillPct = 25, a.RearLobeK = 7;
    b.LNANf = 0.55L, b.LNAGain = 30, b.RxNF = 3, b.RxBandwidth = 50, b.SpillPct = 12, b.RearLobeK = 14;
    SelectBand(c, 3);   // 432 MHz
    c.rx.Cable1Length = 3.3L;

    ImportStation(c, v, Station::A);
    moonrig::testing::ExpectNear({
        {"LnaNfDb", c.rx.LnaNfDb, 0.35L, 0}, {"LnaGainDb", c.rx.LnaGainDb, 28, 0}, {"RxNfDb", c.rx.RxNfDb, 1.5L, 0},
        {"BandwidthHz", c.rx.BandwidthHz, 2500, 0}, {"SpillOverK", c.rx.SpillOverK, 25, 0},
        {"FeedThruK (home keeps none)", c.rx.FeedThruK, 0, 0}, {"FrequencyMHz", c.rx.FrequencyMHz, 432, 0},
        {"ColdSkyK", c.rx.ColdSkyK, c.link.TSky, 0}, {"Cable1Length (not imported)", c.rx.Cable1Length, 3.3L, 0},
        {"Cable1LossPer100m", c.rx.Cable1LossPer100m, *CoaxLossPer100m(c.rx.Cable1Type, 3), 0},
    });
    EXPECT_EQ(c.rx.RxBandIndex, 3);
    EXPECT_EQ(v.BandSelectorRow, 3);
    EXPECT_EQ(T(RxBox::StatusLine), " Home Station Receiver Data");
    EXPECT_EQ(P(RxBox::HomeButton).colour, RxColour::Red);
    EXPECT_EQ(P(RxBox::DxButton).colour, RxColour::Black);
    EXPECT_EQ(T(RxBox::LnaNf), "0.35 dB");
    EXPECT_EQ(T(RxBox::Frequency), "432 MHz");

    ImportStation(c, v, Station::B);
    EXPECT_EQ(c.rx.LnaNfDb, 0.55L);
    EXPECT_EQ(c.rx.FeedThruK, 14);
    EXPECT_EQ(T(RxBox::StatusLine), "Dx Station Receiver Data");
    EXPECT_EQ(P(RxBox::HomeButton).colour, RxColour::Black);
    EXPECT_EQ(P(RxBox::DxButton).colour, RxColour::Red);

    // Every activation imports the home station again.
    ActivateReceiverWindow(c, v);
    EXPECT_EQ(c.rx.LnaNfDb, 0.35L);
    EXPECT_EQ(v.LastImport, RxImportSource::Home);
}

TEST_F(RxFixture, ImportedBandAndFrequency) {
    // A main-window row above 11 shows the last band; the row number is kept.
    SelectBand(c, 13);
    ImportStation(c, v, Station::A);
    EXPECT_EQ(c.rx.RxBandIndex, 13);
    EXPECT_EQ(v.BandSelectorRow, 11);
    EXPECT_EQ(c.rx.FrequencyMHz, 47088);

    // On the band already shown the imported frequency stays, with the band
    // table's losses; a change of band brings the table's frequency.
    SelectBand(c, 6);
    ImportStation(c, v, Station::A);
    EXPECT_EQ(c.rx.FrequencyMHz, 2304);
    CycleSubBand(c, 0);
    ASSERT_EQ(c.link.Frequency, 2320);
    ImportStation(c, v, Station::A);
    EXPECT_EQ(c.rx.FrequencyMHz, 2320);
    EXPECT_EQ(c.rx.Cable1LossPer100m, *CoaxLossPer100m(c.rx.Cable1Type, 6));
    EXPECT_EQ(T(RxBox::Frequency), "2320 MHz");

    // The 222 MHz row is the calculator's 220 MHz band.
    SelectBand(c, 2);
    ImportStation(c, v, Station::A);
    EXPECT_EQ(c.rx.FrequencyMHz, 220);
}

TEST_F(RxFixture, UnsuitableCableBlanksWhatDependsOnIt) {
    const std::vector<RxBox> blanked = {RxBox::Cable1Length, RxBox::RxChainTemp,   RxBox::RxChainNf,
                                        RxBox::NoisePower,   RxBox::Cable1Att,     RxBox::NoiseVoltage,
                                        RxBox::SystemNf,     RxBox::SystemTemp,    RxBox::ConnectorCount,
                                        RxBox::ConnectorLoss};
    RxSelectCable1(c, v, 5);   // LMR-400
    RxSelectBand(c, v, 9);     // 10368 MHz
    EXPECT_EQ(T(RxBox::Cable1LossPerLength), "unsuitable!");
    EXPECT_EQ(P(RxBox::Cable1LossPerLength).colour, RxColour::Red);
    for (RxBox b : blanked) EXPECT_EQ(T(b), "") << rxBoxName(b);

    RxSelectBand(c, v, 8);     // 5760 MHz
    EXPECT_EQ(P(RxBox::Cable1LossPerLength).colour, RxColour::Black);
    for (RxBox b : blanked) EXPECT_NE(T(b), "") << rxBoxName(b);

    // Cable 2 (row 23) is unsuitable at 3456 MHz.
    RxSelectBand(c, v, 7);
    EXPECT_EQ(T(RxBox::Cable2LossPerLength), "unsuitable!");
    for (RxBox b : {RxBox::Cable2Length, RxBox::Cable2Att, RxBox::TotalLoss1}) EXPECT_EQ(T(b), "") << rxBoxName(b);
    EXPECT_NE(T(RxBox::SystemTemp), "");
}

TEST_F(RxFixture, LnaSwitchShowsTheChainWithoutIt) {
    RxToggleLna(c, v);
    EXPECT_EQ(T(RxBox::LnaSwitch), "LNA is off");
    EXPECT_EQ(P(RxBox::LnaSwitch).face, RxColour::Cream);
    EXPECT_EQ(P(RxBox::LnaGain).face, RxColour::Cream);
    EXPECT_EQ(T(RxBox::Cable2Heading), "Not applicable");
    for (RxBox b : {RxBox::LnaGroup, RxBox::LnaPicture, RxBox::LnaLabel, RxBox::Cable2PictureLabel,
                    RxBox::TotalLnaInputLossLabel, RxBox::TotalLoss2, RxBox::LossInK, RxBox::MarkCable2})
        EXPECT_FALSE(P(b).visible) << rxBoxName(b);
    EXPECT_TRUE(P(RxBox::TotalInputLossesLabel).visible);
    EXPECT_TRUE(P(RxBox::MarkReflection).visible);
    EXPECT_EQ(P(RxBox::MarkCable1).colour, RxColour::Red);
    for (RxBox b : {RxBox::Cable2Length, RxBox::Cable2LossPerLength, RxBox::Cable2Att}) EXPECT_EQ(T(b), "");
    // relay 0.01 + mismatch 0.0540 + connectors 0.09 + cable 1 0.6033
    EXPECT_EQ(T(RxBox::TotalLoss1), "0.76 db");
    EXPECT_EQ(T(RxBox::RxChainTemp).find('.'), T(RxBox::RxChainTemp).size() - 4) << "one decimal: " << T(RxBox::RxChainTemp);

    // Without the LNA cable 2 stays blank, unless it is unsuitable.
    RxSelectCable2(c, v, 0);
    EXPECT_EQ(T(RxBox::Cable2LossPerLength), "");
    RxSelectBand(c, v, 9);
    EXPECT_EQ(T(RxBox::Cable2LossPerLength), "unsuitable!");

    RxToggleLna(c, v);
    EXPECT_EQ(T(RxBox::Cable2Heading), "Cable 2");
    EXPECT_TRUE(P(RxBox::LnaGroup).visible);
    EXPECT_EQ(P(RxBox::LnaGain).face, RxColour::MoneyGreen);
}

TEST_F(RxFixture, TerminationShowsTheNoiseChange) {
    RxToggleTerminated(c, v);
    EXPECT_EQ(T(RxBox::RelaySwitch), "Terminated");
    EXPECT_TRUE(P(RxBox::ResistorGroup).visible);
    ASSERT_TRUE(P(RxBox::NoiseChange).visible);
    // 290 K of resistor in place of a 39 K antenna: more noise.
    EXPECT_EQ(T(RxBox::NoiseChangeLabel), "Increase");
    EXPECT_EQ(P(RxBox::NoiseChangeLabel).colour, RxColour::Green);
    EXPECT_EQ(P(RxBox::NoiseChange).colour, RxColour::Black);
    const long double want = 10 * std::log10((c.rxResults.RxChainTempK + 290) / (c.rxResults.RxChainTempK + 39));
    EXPECT_EQ(T(RxBox::NoiseChange), SignificantFixed(want, 4, 2) + " dB");

    // Without the LNA a cold resistor against the 20 °C reference: less noise.
    RxToggleLna(c, v);
    RxSetResistor(c, v, 100);   // the scroll bar stops at 223 K
    EXPECT_EQ(c.rx.ResistorK, 223);
    EXPECT_EQ(T(RxBox::ResistorC), "-50 °c");
    EXPECT_EQ(T(RxBox::NoiseChangeLabel), "Decrease");
    EXPECT_EQ(P(RxBox::NoiseChange).colour, RxColour::Red);
    EXPECT_EQ(T(RxBox::NoiseChange), SignificantFixed(-10 * std::log10(223 / 293.15L), 4, 1) + " dB");

    RxToggleTerminated(c, v);
    EXPECT_FALSE(P(RxBox::ResistorGroup).visible);
    EXPECT_FALSE(P(RxBox::NoiseChange).visible);
}

TEST_F(RxFixture, ReferenceComparison) {
    RxSelectReference(c, v, RxReference::Sensitivity);
    EXPECT_EQ(T(RxBox::ReferenceTop), "Reference selected");
    EXPECT_EQ(T(RxBox::ReferenceName), "System Sensitivity");
    EXPECT_EQ(T(RxBox::ReferenceValue), "0.00 dBm/Hz");
    EXPECT_EQ(P(RxBox::ReferenceBar1).face, RxColour::SkyBlue);
    EXPECT_EQ(P(RxBox::ReferenceBar2).face, RxColour::Cream);
    const long double before = c.rxResults.NoisePowerDbm;
    for (int i = 0; i < 20; ++i) RxStep(c, v, RxInput::Cable1Length, StepDir::Up);   // a longer cable 1
    EXPECT_EQ(P(RxBox::ReferenceValue).colour, RxColour::Red);
    EXPECT_EQ(T(RxBox::ReferenceValue), SignificantFixed(before - c.rxResults.NoisePowerDbm, 6, 2) + " dBm/Hz");

    // The noise figure box is compared in dB, as it is shown.
    RxSelectReference(c, v, RxReference::SystemNf);
    const long double nfBefore = c.rxResults.SystemNfDb;
    for (int i = 0; i < 10; ++i) RxStep(c, v, RxInput::Cable1Length, StepDir::Down);
    EXPECT_EQ(T(RxBox::ReferenceValue), SignificantFixed(nfBefore - c.rxResults.SystemNfDb, 6, 2) + " dB");
    EXPECT_EQ(P(RxBox::ReferenceValue).colour, RxColour::Black);
    EXPECT_EQ(T(RxBox::ReferenceName), "Noise Figure");

    for (auto [kind, unit] : {std::pair{RxReference::RxNoiseTemp, " K"}, {RxReference::SystemTemp, " K"},
                              {RxReference::RxNf, " dB"}}) {
        RxSelectReference(c, v, kind);
        EXPECT_EQ(T(RxBox::ReferenceValue), std::string("0.00") + unit);
    }
    // A reference of exactly 0 is no reference.
    c.rx.LnaNfDb = 0, c.rx.RxNfDb = 0, c.rx.RelayLossDb = 0, c.rx.Cable2Length = 0, c.rx.Cable1Length = 0,
    c.rx.ConnectorCount = 0;
    c.rx.ConnectorLossDb = 0;
    RecalculateReceiverView(c, v);
    RxSelectReference(c, v, RxReference::RxNoiseTemp);
    EXPECT_EQ(c.rxResults.RxChainTempK, 0);
    EXPECT_EQ(T(RxBox::ReferenceValue), "Reference");
}

TEST_F(RxFixture, MultiplierAndDefaultColdSky) {
    RxToggleMultiplier(c, v);
    EXPECT_TRUE(c.link.Multiplier);
    EXPECT_EQ(P(RxBox::ColdSky).face, RxColour::Yellow);
    EXPECT_EQ(P(RxBox::Multiplier).face, RxColour::Yellow);
    RxStep(c, v, RxInput::RxNf, StepDir::Up);
    EXPECT_EQ(T(RxBox::RxNf), "3.30 dB");
    LeaveReceiverWindow(c, v);
    EXPECT_FALSE(c.link.Multiplier);
    EXPECT_EQ(P(RxBox::ColdSky).face, RxColour::MoneyGreen);

    RxSelectBand(c, v, 3);
    RxStep(c, v, RxInput::ColdSky, StepDir::Up);
    RxDefaultColdSky(c, v);
    EXPECT_EQ(c.rx.ColdSkyK, 40);
    EXPECT_EQ(c.rx.FrequencyMHz, 432);
    EXPECT_EQ(T(RxBox::ColdSky), "40 K");
}

TEST_F(RxFixture, FilesThroughTheWindow) {
    // Opening with no default file: "File not found ", the start-up inputs
    // kept, and the next "Get Rx Data" asks for a file.
    const RxCalcState start = c.rx;
    OpenReceiverCalculator(c, v, dir, f.prompter);
    ASSERT_EQ(f.prompter.shown.size(), 1u);
    EXPECT_EQ(f.prompter.shown[0].prompt.text, "File not found ");
    EXPECT_EQ(f.prompter.shown[0].prompt.type, PromptType::Warning);
    EXPECT_EQ(c.rx.Cable1Length, start.Cable1Length);
    EXPECT_TRUE(ChooseRxFileToRead(v, dir).askDialog);
    ForgetRxFile(v);
    EXPECT_EQ(ChooseRxFileToRead(v, dir).path, dir / "Default.rec");

    // Saving gives the two-station window this window's band.
    RxSelectBand(c, v, 3);
    c.rx.Cable1Length = 5.5L;
    ASSERT_TRUE(SaveRxData(c, v, dir / "My Rx.rec", f.prompter));
    EXPECT_EQ(c.link.BandIndex, 3);
    EXPECT_EQ(c.link.Frequency, 432);
    EXPECT_EQ(fs::file_size(dir / "My Rx.rec"), 160u);

    c.rx.Cable1Length = 1;
    RxSelectBand(c, v, 0);
    ASSERT_EQ(ReadRxData(c, v, dir / "My Rx.rec", f.prompter), files::FileOutcome::Ok);
    EXPECT_EQ(c.rx.Cable1Length, 5.5L);
    EXPECT_EQ(v.BandSelectorRow, 3);
    EXPECT_EQ(c.rx.TerminationTemp, 290);
    EXPECT_EQ(v.CurrentFileName, "My Rx");
    EXPECT_EQ(T(RxBox::StatusLine), "Current Receiver File = My Rx.rec");
    EXPECT_EQ(T(RxBox::Cable1Length), "5.5 m");

    // A damaged file is refused: not one input, result or box changes.
    { std::ofstream(dir / "Bad.rec", std::ios::binary) << std::string(100, 'x'); }
    const RxCalcState s0 = c.rx;
    const std::vector<std::string> shown0 = Shown();
    const std::string name0 = v.CurrentFileName;
    f.prompter.shown.clear();
    EXPECT_EQ(ReadRxData(c, v, dir / "Bad.rec", f.prompter), files::FileOutcome::Damaged);
    ASSERT_EQ(f.prompter.shown.size(), 1u);
    EXPECT_NE(f.prompter.shown[0].prompt.text.find("Bad.rec"), std::string::npos) << f.prompter.shown[0].prompt.text;
    EXPECT_NE(f.prompter.shown[0].prompt.text.find("not a whole number"), std::string::npos);
    for (const auto& field : RxStateFields())
        std::visit([&](auto m) { EXPECT_EQ(s0.*m, c.rx.*m) << field.Name; }, field.Member);
    EXPECT_EQ(Shown(), shown0);
    EXPECT_EQ(v.CurrentFileName, name0);

    // A failed save says so.
    f.prompter.shown.clear();
    EXPECT_FALSE(SaveRxData(c, v, dir / "no such folder" / "x.rec", f.prompter));
    ASSERT_EQ(f.prompter.shown.size(), 1u);
    EXPECT_EQ(f.prompter.shown[0].prompt.text.rfind("Data NOT Saved ", 0), 0u) << f.prompter.shown[0].prompt.text;
    EXPECT_FALSE(fs::exists(dir / "no such folder"));
}

TEST_F(RxFixture, NoBoxEverShowsANonFiniteNumber) {
    std::mt19937 rng(7);
    const RxInput inputs[] = {RxInput::ColdSky,      RxInput::SpillOver,    RxInput::FeedThru, RxInput::Vswr,
                              RxInput::ReturnLoss,   RxInput::RelayLoss,    RxInput::Cable1Length,
                              RxInput::Cable2Length, RxInput::ConnectorCount, RxInput::LnaNf, RxInput::LnaGain,
                              RxInput::RxNf,         RxInput::Bandwidth};
    for (int i = 0; i < 4000; ++i) {
        switch (rng() % 10) {
        case 0: RxSelectBand(c, v, static_cast<int>(rng() % 12)); break;
        case 1: RxSelectCable1(c, v, static_cast<int>(rng() % 33)); break;
        case 2: RxSelectCable2(c, v, static_cast<int>(rng() % 34)); break;
        case 3: RxToggleLna(c, v); break;
        case 4: RxToggleTerminated(c, v); break;
        case 5: RxSelectReference(c, v, static_cast<RxReference>(1 + rng() % 5)); break;
        case 6: RxToggleMultiplier(c, v); break;
        default:
            RxStep(c, v, inputs[rng() % std::size(inputs)], rng() % 3 ? StepDir::Down : StepDir::Up);
        }
        for (const auto& p : v.display.box)
            ASSERT_TRUE(p.text.find("nan") == std::string::npos && p.text.find("inf") == std::string::npos)
                << "step " << i << ": " << p.text;
    }
}

// Whatever the spin controls reach at either end (a return loss so high the
// VSWR falls below the VSWR spin's own floor, a count or length at the top of
// its domain), the file saved from it opens again.
TEST_F(RxFixture, WhatTheControlsReachSavesAndOpensAgain) {
    const RxInput inputs[] = {RxInput::ColdSky,      RxInput::SpillOver,      RxInput::FeedThru,
                              RxInput::Vswr,         RxInput::ReturnLoss,     RxInput::RelayLoss,
                              RxInput::Cable1Length, RxInput::Cable2Length,   RxInput::ConnectorCount,
                              RxInput::LnaNf,        RxInput::LnaGain,        RxInput::RxNf,
                              RxInput::Bandwidth};
    RxToggleMultiplier(c, v);
    for (StepDir dir_ : {StepDir::Up, StepDir::Down}) {
        for (RxInput input : inputs) {
            // Start near the top of the domain so a few coarse steps up pass it.
            if (dir_ == StepDir::Up) {
                c.rx.ColdSkyK = c.rx.SpillOverK = c.rx.FeedThruK = 99990;
                c.rx.ReturnLossDb = 399.9L;
                c.rx.RelayLossDb = 99.5L;
                c.rx.Cable1Length = c.rx.Cable2Length = 999999.5L;
                c.rx.ConnectorCount = 99;
                c.rx.LnaNfDb = c.rx.RxNfDb = 29.9L;
                c.rx.LnaGainDb = 79.5L;
                c.rx.BandwidthHz = 999999950;
            }
            for (int i = 0; i < (dir_ == StepDir::Up ? 5 : 2000); ++i) RxStep(c, v, input, dir_);
        }
        const fs::path file = dir / (dir_ == StepDir::Up ? "top.rec" : "bottom.rec");
        ASSERT_TRUE(SaveRxData(c, v, file, f.prompter));
        EXPECT_EQ(ReadRxData(c, v, file, f.prompter), files::FileOutcome::Ok)
            << (f.prompter.shown.empty() ? std::string() : f.prompter.shown.back().prompt.text);
    }
    // Return loss stepped up from where the VSWR spin stops.
    c.rx.Vswr = 1.01L;
    MismatchFromVswr(c.rx);
    for (int i = 0; i < 100; ++i) RxStep(c, v, RxInput::ReturnLoss, StepDir::Up);
    ASSERT_TRUE(SaveRxData(c, v, dir / "matched.rec", f.prompter));
    EXPECT_EQ(ReadRxData(c, v, dir / "matched.rec", f.prompter), files::FileOutcome::Ok)
        << (f.prompter.shown.empty() ? std::string() : f.prompter.shown.back().prompt.text);
}
