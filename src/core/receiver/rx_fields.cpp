#include "receiver/rx_fields.h"

namespace moonrig {
namespace {

using S = RxCalcState;
using R = RxCalcResults;

constexpr RxStateField kStateFields[] = {
    {"FrequencyMHz", "MHz", &S::FrequencyMHz, false},
    {"RxBandIndex", "", &S::RxBandIndex, false},
    {"ColdSkyK", "K", &S::ColdSkyK, false},
    {"SpillOverK", "K", &S::SpillOverK, false},
    {"FeedThruK", "K", &S::FeedThruK, false},
    {"Vswr", "", &S::Vswr, false},
    {"ReturnLossDb", "dB", &S::ReturnLossDb, false},
    {"ReflectionCoeff", "", &S::ReflectionCoeff, true},
    {"MismatchLossDb", "dB", &S::MismatchLossDb, true},
    {"RelayLossDb", "dB", &S::RelayLossDb, false},
    {"Cable1Type", "", &S::Cable1Type, false},
    {"Cable2Type", "", &S::Cable2Type, false},
    {"Cable1Length", "m or ft", &S::Cable1Length, false},
    {"Cable2Length", "m or ft", &S::Cable2Length, false},
    {"Cable1LossPer100m", "dB/100 m", &S::Cable1LossPer100m, true},
    {"Cable2LossPer100m", "dB/100 m", &S::Cable2LossPer100m, true},
    {"ConnectorType", "", &S::ConnectorType, false},
    {"ConnectorCount", "", &S::ConnectorCount, false},
    {"ConnectorLossDb", "dB", &S::ConnectorLossDb, true},
    {"LnaOn", "", &S::LnaOn, false},
    {"Terminated", "", &S::Terminated, false},
    {"RxMetric", "", &S::RxMetric, false},
    {"LnaGainDb", "dB", &S::LnaGainDb, false},
    {"LnaNfDb", "dB", &S::LnaNfDb, false},
    {"RxNfDb", "dB", &S::RxNfDb, false},
    {"BandwidthHz", "Hz", &S::BandwidthHz, false},
    {"LnaAmbientK", "K", &S::LnaAmbientK, false},
    {"ResistorK", "K", &S::ResistorK, false},
    {"TerminationTemp", "", &S::TerminationTemp, false},
};

constexpr RxResultField kResultFields[] = {
    {"AntennaTempK", "K", &R::AntennaTempK},
    {"Cable1AttDb", "dB", &R::Cable1AttDb},
    {"Cable2AttDb", "dB", &R::Cable2AttDb},
    {"LossBeforeLnaDb", "dB", &R::LossBeforeLnaDb},
    {"LossInK", "K", &R::LossInK},
    {"LnaGainRatio", "", &R::LnaGainRatio},
    {"LnaTempK", "K", &R::LnaTempK},
    {"RxTempK", "K", &R::RxTempK},
    {"TotalLoss1Db", "dB", &R::TotalLoss1Db},
    {"RxChainTempK", "K", &R::RxChainTempK},
    {"RxChainNfDb", "dB", &R::RxChainNfDb},
    {"SystemTempK", "K", &R::SystemTempK},
    {"SystemNoiseFactor", "", &R::SystemNoiseFactor},
    {"SystemNfDb", "dB", &R::SystemNfDb},
    {"NoiseChangeDb", "dB", &R::NoiseChangeDb},
    {"NoisePowerDbm", "dBm", &R::NoisePowerDbm},
    {"NoiseVoltageUv", "uV", &R::NoiseVoltageUv},
};

}  // namespace

std::span<const RxStateField> RxStateFields() { return kStateFields; }
std::span<const RxResultField> RxResultFields() { return kResultFields; }

}  // namespace moonrig
