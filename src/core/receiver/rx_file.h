#pragma once
// The receiver data file (".rec"): one 160-byte record of calculator inputs.
//
//   0   4  LNA in chain, int32 (1 yes, 0 no)      84  10  SpillOverK, K
//   4   4  Cable1Type, int32                       94  10  FeedThruK, K
//   8   4  Cable2Type, int32                      104  10  Vswr
//  12   4  ConnectorType, int32                   114  10  RelayLossDb, dB
//  16   4  RxBandIndex, int32                     124  10  ColdSkyK, K
//  20   4  ConnectorCount, int32                  134  10  TerminationTemp as a real (not read back)
//  24  10  BandwidthHz, extended real, Hz         144  10  FrequencyMHz, MHz
//  34  10  LnaNfDb, dB                            154   6  reserved
//  44  10  LnaGainDb, dB
//  54  10  RxNfDb, dB
//  64  10  Cable1Length, in the unit in use when saved (the unit is not stored)
//  74  10  Cable2Length, likewise
//
// Not stored: RxMetric, Terminated, LnaAmbientK, ResistorK, what follows from
// the VSWR and from the tables, and the results. The reserved bytes are
// written back as the last file read brought them (zero before any read).
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "files/fixed_record.h"
#include "receiver/rx_chain.h"

namespace moonrig {

// The record as the file holds it.
struct RxFileRecord {
    std::int32_t LnaInChain = 0;
    std::int32_t Cable1Type = 0;
    std::int32_t Cable2Type = 0;
    std::int32_t ConnectorType = 0;
    std::int32_t RxBandIndex = 0;
    std::int32_t ConnectorCount = 0;
    long double BandwidthHz = 0;
    long double LnaNfDb = 0;
    long double LnaGainDb = 0;
    long double RxNfDb = 0;
    long double Cable1Length = 0;
    long double Cable2Length = 0;
    long double SpillOverK = 0;
    long double FeedThruK = 0;
    long double Vswr = 0;
    long double RelayLossDb = 0;
    long double ColdSkyK = 0;
    long double TerminationReference = 0;
    long double FrequencyMHz = 0;
};

inline constexpr std::size_t kRxFileRecordSize = 160;

inline constexpr std::array<files::Field<RxFileRecord>, 19> kRxFileFields{{
    files::Int32Field("LnaInChain", 0, &RxFileRecord::LnaInChain),
    files::Int32Field("Cable1Type", 4, &RxFileRecord::Cable1Type, RxDomain("Cable1Type")),
    files::Int32Field("Cable2Type", 8, &RxFileRecord::Cable2Type, RxDomain("Cable2Type")),
    files::Int32Field("ConnectorType", 12, &RxFileRecord::ConnectorType, RxDomain("ConnectorType")),
    files::Int32Field("RxBandIndex", 16, &RxFileRecord::RxBandIndex, RxDomain("RxBandIndex")),
    files::Int32Field("ConnectorCount", 20, &RxFileRecord::ConnectorCount, RxDomain("ConnectorCount")),
    files::RealField("BandwidthHz", 24, &RxFileRecord::BandwidthHz, RxDomain("BandwidthHz")),
    files::RealField("LnaNfDb", 34, &RxFileRecord::LnaNfDb, RxDomain("LnaNfDb")),
    files::RealField("LnaGainDb", 44, &RxFileRecord::LnaGainDb, RxDomain("LnaGainDb")),
    files::RealField("RxNfDb", 54, &RxFileRecord::RxNfDb, RxDomain("RxNfDb")),
    files::RealField("Cable1Length", 64, &RxFileRecord::Cable1Length, RxDomain("Cable1Length")),
    files::RealField("Cable2Length", 74, &RxFileRecord::Cable2Length, RxDomain("Cable2Length")),
    files::RealField("SpillOverK", 84, &RxFileRecord::SpillOverK, RxDomain("SpillOverK")),
    files::RealField("FeedThruK", 94, &RxFileRecord::FeedThruK, RxDomain("FeedThruK")),
    files::RealField("Vswr", 104, &RxFileRecord::Vswr, RxDomain("Vswr")),
    files::RealField("RelayLossDb", 114, &RxFileRecord::RelayLossDb, RxDomain("RelayLossDb")),
    files::RealField("ColdSkyK", 124, &RxFileRecord::ColdSkyK, RxDomain("ColdSkyK")),
    files::RealField("TerminationReference", 134, &RxFileRecord::TerminationReference),
    files::RealField("FrequencyMHz", 144, &RxFileRecord::FrequencyMHz),  // the band table's replaces it
}};
inline constexpr files::Layout<RxFileRecord> kRxFileLayout{"receiver data file", kRxFileRecordSize, kRxFileFields};

// The record buffer lives as long as the calculator, so that reserved bytes
// read from one file are written into the next.
class RxDataFile : public files::RecordFile<RxFileRecord> {
public:
    RxDataFile() : files::RecordFile<RxFileRecord>(kRxFileLayout) {}
};

// The program's own texts and names.
inline constexpr const char* kDefaultRxFileName = "Default.rec";
inline constexpr const char* kRxFileNotFound = "File not found ";
inline constexpr const char* kRxDataNotSaved = "Data NOT Saved ";
inline constexpr const char* kRxFileStatusPrefix = "Current Receiver File = ";
inline constexpr std::size_t kRxFileNameMaxChars = 30;

RxFileRecord RxFileRecordFromState(const RxCalcState& s);

// Writes the inputs as the file's only record, through a temporary file that
// replaces the target only once it is complete. On failure the target keeps
// its contents and the status says why.
files::FileStatus SaveRxFile(RxDataFile& file, const std::filesystem::path& path, const RxCalcState& s,
                             const files::SaveHooks& hooks = {});

// Reads the last record of a receiver data file into the inputs:
// - read: every stored input except the termination reference is taken;
// - not found: the inputs stay as they were;
// - damaged (a length that is not a whole number of records, an empty file,
//   a real that is not a finite number): refused, and nothing at all changes.
// After a read or a missing file the reader settles the rest as the
// calculator does on every read: TerminationTemp becomes the 290 K reference,
// the mismatch follows the VSWR, the band's table frequency and losses are
// selected, and the results are recalculated.
files::FileStatus ReadRxFile(RxDataFile& file, const std::filesystem::path& path, RxCalcState& s,
                             RxCalcResults& r);

// The name the calculator keeps for the last file read: its file name without
// the last four characters (the extension), at most 30 characters.
std::string RxFileCurrentName(const std::filesystem::path& path);
// The status line after a read.
std::string RxFileStatusLine(const std::filesystem::path& path);
// The file read without a dialog: the current name + ".rec", or the default.
std::filesystem::path RxFileToRead(const std::string& currentName, const std::filesystem::path& folder);

}  // namespace moonrig
