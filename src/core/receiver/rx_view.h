#pragma once
// The receiver calculator window's display model and its operations: every
// text, colour and visibility the window shows is written here, and every
// control of the window calls one operation below. The window itself only
// copies the model onto widgets.
//
// The window reads the link calculator's records (a station's receive chain,
// the frequency, the sky temperature and the band) and writes nothing back,
// except the band when a receiver data file is saved.
#include <array>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "link/calculator.h"
#include "link/engine.h"
#include "receiver/rx_chain.h"
#include "receiver/rx_file.h"
#include "receiver/rx_tables.h"

namespace moonrig {

// Colours of the window. Cream is the toolkit colour value 14544110
// (red 238, green 235, blue 221) that marks an inactive bar or switch.
enum class RxColour { Default, Black, Red, Blue, Green, Yellow, MoneyGreen, SkyBlue, Cream };
const char* rxColourName(RxColour c);

struct RxPanel {
    std::string text;
    RxColour colour = RxColour::Black;     // of the text
    RxColour face = RxColour::Default;     // of the box
    bool visible = true;
};

// Every box, mark, label and switch whose look depends on the state, with the
// caption (or the role) of each on the window.
#define MOONRIG_RX_PANELS(X) \
    X(Frequency, "frequency under the import buttons") \
    X(ColdSky, "Deg K") \
    X(SpillOver, "Spill over - dish / Side lobes - yagi") \
    X(FeedThru, "Feed thru - dish / Rear lobe - yagi") \
    X(AntennaTemp, "Ant °K") \
    X(Vswr, "VSWR") \
    X(ReturnLoss, "Return Loss") \
    X(MismatchLoss, "Tran Loss (Reflection Loss)") \
    X(RelayLoss, "Antenna Relay Insertion Loss") \
    X(Cable1LossPerLength, "cable 1 loss per unit length") \
    X(Cable2LossPerLength, "cable 2 loss per unit length") \
    X(Cable1Length, "cable 1 length") \
    X(Cable2Length, "cable 2 length") \
    X(Cable1Att, "Att A") \
    X(Cable2Att, "Att B") \
    X(ConnectorCount, "#Con") \
    X(ConnectorLoss, "Att Con") \
    X(LnaNf, "LNA Nf") \
    X(LnaGain, "LNA Gain") \
    X(RxNf, "Rx NF") \
    X(Bandwidth, "Rx BW") \
    X(TotalLoss2, "Total Loss 2") \
    X(LnaTemp, "LNA Nf in kelvin") \
    X(RxTemp, "receiver noise in kelvin") \
    X(ResistorK, "resistor temperature, K") \
    X(ResistorC, "resistor temperature, °c") \
    X(LnaAmbientK, "LNA temperature, K") \
    X(LnaAmbientC, "LNA temperature, °c") \
    X(RxChainTemp, "Rx Tk (Rx Noise Temp °K)") \
    X(RxChainNf, "Rx Nf (Rx Noise Figure)") \
    X(LossInK, "Loss in K") \
    X(TotalLoss1, "Total Loss 1") \
    X(NoiseChange, "Rx Noise change") \
    X(NoiseChangeLabel, "Increase / Decrease") \
    X(SystemTemp, "Sys Tk (System Noise Temp)") \
    X(SystemNf, "Nf dB (Sys Noise)") \
    X(NoisePower, "Sys Sens Pn (System Sensitivity)") \
    X(NoiseVoltage, "dBV (dBuV)") \
    X(ReferenceTop, "reference box, top line") \
    X(ReferenceValue, "reference box, difference") \
    X(ReferenceName, "reference box, bottom line") \
    X(ReferenceBar1, "reference bar of System Sensitivity") \
    X(ReferenceBar2, "reference bar of Noise Figure") \
    X(ReferenceBar3, "reference bar of Rx Noise Temp") \
    X(ReferenceBar4, "reference bar of System Noise Temp") \
    X(ReferenceBar5, "reference bar of Rx Noise Figure") \
    X(MarkCable2, "* of cable 2") \
    X(MarkRelay, "* of the relay loss") \
    X(MarkConnector, "* of the connectors") \
    X(MarkCable1, "* of cable 1") \
    X(MarkReflection, "* of the reflection loss") \
    X(SumOfAll2, "Sum of all: Total Loss 2") \
    X(SumOfAll1, "Sum of all: Total Loss 1") \
    X(TotalLnaInputLossLabel, "Total LNA Input Loss") \
    X(TotalInputLossesLabel, "Total Input Losses") \
    X(LnaSwitch, "LNA is on / LNA is off") \
    X(LnaGroup, "LNA group: noise figure, gain, LNA temperature") \
    X(LnaPicture, "LNA in the chain picture") \
    X(LnaLabel, "LNA") \
    X(Cable2PictureLabel, "Cable 2 in the chain picture") \
    X(Cable2Heading, "Cable 2 / Not applicable") \
    X(RelaySwitch, "Isolation Relay: Antenna / Terminated") \
    X(ResistorGroup, "Resistor Temperature group with the Rx Noise change") \
    X(MetricSwitch, "Select Metric/Imperial") \
    X(Multiplier, "  x 10 Multiplier") \
    X(HomeButton, "Home Data") \
    X(DxButton, "Dx Data") \
    X(StatusLine, "status line")

#define MOONRIG_RX_ENUM(name, caption) name,
enum class RxBox { MOONRIG_RX_PANELS(MOONRIG_RX_ENUM) Count };
#undef MOONRIG_RX_ENUM
inline constexpr int kRxBoxCount = static_cast<int>(RxBox::Count);

const char* rxBoxName(RxBox b);
const char* rxBoxCaption(RxBox b);

struct RxDisplay {
    std::array<RxPanel, kRxBoxCount> box;
    RxPanel& operator[](RxBox b) { return box[static_cast<int>(b)]; }
    const RxPanel& operator[](RxBox b) const { return box[static_cast<int>(b)]; }
    const RxPanel* find(std::string_view name) const;   // by stable name; null when unknown
};

// The inputs the spin controls step.
enum class RxInput {
    ColdSky, SpillOver, FeedThru, Vswr, ReturnLoss, RelayLoss, Cable1Length, Cable2Length,
    ConnectorCount, LnaNf, LnaGain, RxNf, Bandwidth,
};

// The five results that can be the reference (ReferenceKind 1..5).
enum class RxReference { None = 0, Sensitivity, SystemNf, RxNoiseTemp, SystemTemp, RxNf };
inline constexpr int kRxReferenceCount = 5;

enum class RxImportSource { None, Home, Dx };

// Everything the window keeps beside RxCalcState and RxCalcResults, which
// the Calculator owns.
struct RxView {
    int ReferenceKind = 0;               // RxReference
    long double ReferenceValue = 0;      // the chosen result when it was chosen
    int BandSelectorRow = 5;             // item the band selector shows, -1 none
    RxImportSource LastImport = RxImportSource::None;
    std::string StatusLine;
    std::string CurrentFileName;         // of the last receiver file read, without extension
    bool AskForFile = false;             // the next read shows the open dialog
    RxDataFile file;                     // record buffer kept for the whole run
    RxDisplay display;
};

// ---- operations of the controls. Each leaves RxCalcResults and the display
// model in agreement with the inputs.

// Steps one input as its spin control does, with the control's limits;
// `coarse` is the "x 10" multiplier. Changes the state only.
void StepRxInput(RxCalcState& s, RxInput input, StepDir dir, bool coarse);
// The spin control: the step, the band tables when the input needs them,
// then the recalculation.
void RxStep(Calculator& c, RxView& v, RxInput input, StepDir dir);

void RxSelectBand(Calculator& c, RxView& v, int row);             // band selector item 0..11
void RxSelectCable1(Calculator& c, RxView& v, int coaxType);
void RxSelectCable2(Calculator& c, RxView& v, int coaxType);      // 33 = the empty item
void RxSelectConnector(Calculator& c, RxView& v, int connectorType);
void RxToggleMetric(Calculator& c, RxView& v);
void RxToggleLna(Calculator& c, RxView& v);
void RxToggleTerminated(Calculator& c, RxView& v);
void RxSetLnaAmbient(Calculator& c, RxView& v, int kelvin);       // 223..323
void RxSetResistor(Calculator& c, RxView& v, int kelvin);         // 223..323
void RxToggleMultiplier(Calculator& c, RxView& v);
// The default cold sky and frequency of the selected band.
void RxDefaultColdSky(Calculator& c, RxView& v);
void RxSelectReference(Calculator& c, RxView& v, RxReference kind);

// Copies a station's receive chain, the frequency, the sky temperature and
// the band from the link calculator's records.
void ImportStation(Calculator& c, RxView& v, Station s);
// What the window does each time it becomes the active window.
void ActivateReceiverWindow(Calculator& c, RxView& v);
// Handing back to the two-station window clears the coarse steps.
void LeaveReceiverWindow(Calculator& c, RxView& v);

// The band selector item for a band index: the index for 0..11, the last
// band for a main-window row above 11, none (-1) for a user frequency.
int RxSelectorRowFor(int bandIndex);

// ---- the receiver data file

// Which file a read uses: the open dialog, or a name without a dialog (the
// current file, else the default). Deciding sets the ask-for-file flag.
struct RxReadChoice {
    bool askDialog = false;
    std::filesystem::path path;          // when no dialog
};
RxReadChoice ChooseRxFileToRead(RxView& v, const std::filesystem::path& folder);
// "Default Data": forget the current file so that the default is read.
void ForgetRxFile(RxView& v);
// Reads a receiver data file. A missing file is reported and keeps the
// inputs; a damaged one is refused with a message and nothing changes. On
// success the status line names the file.
files::FileOutcome ReadRxData(Calculator& c, RxView& v, const std::filesystem::path& path, Prompter& prompter);
// Saves the inputs; the link calculator takes this window's band first. A
// failure is reported and the file keeps what it held.
bool SaveRxData(Calculator& c, RxView& v, const std::filesystem::path& path, Prompter& prompter);
// Opening from the two-station window: the file read without a dialog, then
// station A's receive chain.
void OpenReceiverCalculator(Calculator& c, RxView& v, const std::filesystem::path& folder, Prompter& prompter);

// ---- presentation

// Recalculates and writes every box.
void RecalculateReceiverView(Calculator& c, RxView& v);
void PresentReceiver(const Calculator& c, RxView& v);

// Fixed-point text of a value first rounded to `significant` digits and then
// to `decimals` decimals, both rounding halves away from zero.
std::string SignificantFixed(long double value, int significant, int decimals);

// ---- the window's fixed texts

inline constexpr const char* kRxWindowCaption = "Orvex Receiver Performance Calculator";
inline constexpr std::array<const char*, 2> kRxTabs{"Two Station EME", "Receiver Performance"};
inline constexpr std::array<const char*, kRxBandCount> kRxBandItems{
    " 50 MHz", " 144 MHz", " 220 MHz", " 432 MHz", " 900 MHz", "1296 MHz",
    "2304 MHz", "3456 MHz", "5760 MHz", "10.368 GHz", "24.048 GHz", "47.088 Ghz"};
inline constexpr const char* kRxBandSelectorCaption = "Operating Frequency";
inline constexpr const char* kCoaxPlaceholder = "Coax Type";
inline constexpr const char* kConnectorPlaceholder = "Connector Type";
inline constexpr const char* kUnsuitable = "unsuitable!";
inline constexpr const char* kReferenceSelected = "Reference selected";
inline constexpr const char* kReferenceEmpty = "Reference";
inline constexpr std::array<const char*, kRxReferenceCount> kReferenceNames{
    "System Sensitivity", "Noise Figure", "Rx Noise Temp", "System Noise Temp", "Rx Noise Figure"};
inline constexpr std::array<const char*, 8> kReferenceMemo{
    "", "To select a  \"reference parameter\", click ", "on the small blue bar in the panel of the ",
    "option required. ", "", "The display will then reflect any change to", "this value (±), with respect to all other ",
    "associated perameter changes."};
inline constexpr std::array<const char*, 3> kImportHeading{"Import Data from ", "Two Station EME", "Screen"};
inline constexpr std::array<const char*, 4> kImportNote{"Note", "Cable 2 losses are set x", "set in this screen only",
                                                        "(not imported)"};
inline constexpr const char* kHomeStatus = " Home Station Receiver Data";
inline constexpr const char* kDxStatus = "Dx Station Receiver Data";

struct RxText {
    const char* caption;
    const char* hint;
};
// Captions and hints of the controls.
inline constexpr RxText kRxSkyNoise{"Sky Noise", ""};
inline constexpr RxText kRxDefaultColdSky{"", "Dedault Cold Sky for the frequency selected"};
inline constexpr RxText kRxSpillOver{"Spill over - dish\nSide lobes - yagi", ""};
inline constexpr RxText kRxFeedThru{"Feed thru - dish\nRear lobe - yagi", ""};
inline constexpr RxText kRxVswr{"VSWR", ""};
inline constexpr RxText kRxReturnLoss{"Return Loss", ""};
inline constexpr RxText kRxRelayLoss{"Antenna Relay Insertion Loss", ""};
inline constexpr RxText kRxLnaNf{"LNA Noise Figure", ""};
inline constexpr RxText kRxLnaGain{"LNA Gain", ""};
inline constexpr RxText kRxRxNf{"Receiver Noise Figure", ""};
inline constexpr RxText kRxBandwidth{"Receiver Band Width", ""};
inline constexpr RxText kRxMetric{"Select Metric or Imperial", "Select Metric/Imperial"};
inline constexpr RxText kRxLnaSwitch{"", "Turn the LNA off/on"};
inline constexpr RxText kRxRelaySwitch{"Isolation Relay", "Terminate LNA/Receiver"};
inline constexpr RxText kRxLnaTemperature{"LNA Temperature", "Resistor Ambient LNA  temperature."};
inline constexpr RxText kRxResistorTemperature{"Resistor Temperature", "Resistor AmbientResistor temperature."};
inline constexpr RxText kRxResetTemperature{"Reset", "Reset to reference 290 K"};
inline constexpr RxText kRxMultiplier{"  x 10 Multiplier", "Data input multiplier"};
inline constexpr RxText kRxReferenceBar{"", "Click to select as reference perameter"};
inline constexpr RxText kRxHomeData{"Home Data", "Select Home data from Two Station EME"};
inline constexpr RxText kRxDxData{"Dx Data", "Select Dx data from Two Station EME"};
inline constexpr RxText kRxSave{"Save Rx Data", ""};
inline constexpr RxText kRxGet{"Get Rx  Data      ", ""};
inline constexpr RxText kRxDefaultData{"Default Data", "Reload default data file"};
inline constexpr RxText kRxPrint{"Print Screen", ""};
inline constexpr RxText kRxExit{" &Exit   [Esc]", ""};

// Temperature scroll bars, whole kelvins.
inline constexpr int kRxMinAmbientK = 223, kRxMaxAmbientK = 323, kRxReferenceAmbientK = 290;

}  // namespace moonrig
