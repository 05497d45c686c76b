#include "receiver/rx_file.h"

namespace moonrig {
namespace {

// The file name without its last four characters, counted as characters of
// the UTF-8 text rather than bytes.
std::string WithoutLastFour(const std::string& name) {
    std::size_t end = name.size();
    for (int n = 0; n < 4 && end > 0; ++n) {
        --end;
        while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    }
    return name.substr(0, end);
}

std::string FirstChars(const std::string& text, std::size_t maxChars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && chars++ == maxChars) return text.substr(0, i);
    }
    return text;
}

// What every read ends with, found or not.
void SettleAfterRead(RxCalcState& s, RxCalcResults& r) {
    s.TerminationTemp = kTerminationTempAfterFileRead;
    MismatchFromVswr(s);
    SelectReceiverBand(s, s.RxBandIndex);   // the band table's frequency replaces the one read
    RecalculateReceiver(s, r);
}

}  // namespace

RxFileRecord RxFileRecordFromState(const RxCalcState& s) {
    RxFileRecord f;
    f.LnaInChain = s.LnaOn ? 1 : 0;
    f.Cable1Type = s.Cable1Type;
    f.Cable2Type = s.Cable2Type;
    f.ConnectorType = s.ConnectorType;
    f.RxBandIndex = s.RxBandIndex;
    f.ConnectorCount = s.ConnectorCount;
    f.BandwidthHz = s.BandwidthHz;
    f.LnaNfDb = s.LnaNfDb;
    f.LnaGainDb = s.LnaGainDb;
    f.RxNfDb = s.RxNfDb;
    f.Cable1Length = s.Cable1Length;
    f.Cable2Length = s.Cable2Length;
    f.SpillOverK = s.SpillOverK;
    f.FeedThruK = s.FeedThruK;
    f.Vswr = s.Vswr;
    f.RelayLossDb = s.RelayLossDb;
    f.ColdSkyK = s.ColdSkyK;
    f.TerminationReference = s.TerminationTemp;
    f.FrequencyMHz = s.FrequencyMHz;
    return f;
}

files::FileStatus SaveRxFile(RxDataFile& file, const std::filesystem::path& path, const RxCalcState& s,
                             const files::SaveHooks& hooks) {
    return file.Save(path, RxFileRecordFromState(s), hooks);
}

files::FileStatus ReadRxFile(RxDataFile& file, const std::filesystem::path& path, RxCalcState& s,
                             RxCalcResults& r) {
    auto loaded = file.Load(path, RxFileRecordFromState(s));
    if (loaded.status.outcome == files::FileOutcome::Damaged) return loaded.status;
    if (loaded.record) {
        const RxFileRecord& f = *loaded.record;
        s.LnaOn = f.LnaInChain != 0;
        s.Cable1Type = f.Cable1Type;
        s.Cable2Type = f.Cable2Type;
        s.ConnectorType = f.ConnectorType;
        s.RxBandIndex = f.RxBandIndex;
        s.ConnectorCount = f.ConnectorCount;
        s.BandwidthHz = f.BandwidthHz;
        s.LnaNfDb = f.LnaNfDb;
        s.LnaGainDb = f.LnaGainDb;
        s.RxNfDb = f.RxNfDb;
        s.Cable1Length = f.Cable1Length;
        s.Cable2Length = f.Cable2Length;
        s.SpillOverK = f.SpillOverK;
        s.FeedThruK = f.FeedThruK;
        s.Vswr = f.Vswr;
        s.RelayLossDb = f.RelayLossDb;
        s.ColdSkyK = f.ColdSkyK;
        s.FrequencyMHz = f.FrequencyMHz;
    }
    SettleAfterRead(s, r);
    return loaded.status;
}

std::string RxFileCurrentName(const std::filesystem::path& path) {
    return FirstChars(WithoutLastFour(path.filename().string()), kRxFileNameMaxChars);
}

std::string RxFileStatusLine(const std::filesystem::path& path) {
    return kRxFileStatusPrefix + WithoutLastFour(path.filename().string()) + ".rec";
}

std::filesystem::path RxFileToRead(const std::string& currentName, const std::filesystem::path& folder) {
    return folder / (currentName.empty() ? std::string(kDefaultRxFileName) : currentName + ".rec");
}

}  // namespace moonrig
