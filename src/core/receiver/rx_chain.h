#pragma once
// The receiver performance calculator: the cascaded noise of one receive
// chain (antenna, isolation relay, cable 2, connectors, LNA, cable 1,
// receiver) and the system noise floor it gives.
//
// Cable 2 lies between the antenna side and the LNA input, cable 1 between
// the LNA output and the receiver. Without an LNA cable 1 is the only cable.

namespace moonrig {

// The calculator's inputs. A default-constructed state holds the start-up
// inputs but not what follows from them; StartupRxCalcState() gives the
// complete start-up state.
struct RxCalcState {
    long double FrequencyMHz = 1296;      // MHz, of the selected band
    int RxBandIndex = 5;                  // 0..11 (a main-window row above 11 after an import)
    long double ColdSkyK = 8;             // K, sky seen by the antenna
    long double SpillOverK = 30;          // K, dish spill-over or yagi side lobes
    long double FeedThruK = 1;            // K, ground through the dish or yagi rear lobe
    long double Vswr = 1.25;              // ≥ 1.01 from the controls
    long double ReturnLossDb = 0;         // dB, follows Vswr (or Vswr follows it)
    long double ReflectionCoeff = 0;      // |ρ|
    long double MismatchLossDb = 0;       // dB
    long double RelayLossDb = 0.01;       // dB, antenna relay insertion loss
    int Cable1Type = 22;                  // row of the cable table
    int Cable2Type = 23;                  // row of the cable table (33 = the empty item)
    long double Cable1Length = 12.7;      // m when RxMetric, else ft
    long double Cable2Length = 0.1;       // m when RxMetric, else ft
    long double Cable1LossPer100m = 0;    // dB/100 m at the band; 0 = unsuitable
    long double Cable2LossPer100m = 0;    // dB/100 m at the band; 0 = unsuitable
    int ConnectorType = 3;                // row of the connector table
    int ConnectorCount = 2;               // connectors between antenna and LNA
    long double ConnectorLossDb = 0;      // dB, all connectors together
    bool LnaOn = true;
    bool Terminated = false;              // isolation relay puts a resistor in place of the antenna
    bool RxMetric = true;                 // lengths in metres (else feet)
    long double LnaGainDb = 35;           // dB
    long double LnaNfDb = 0.4;            // dB
    long double RxNfDb = 2.8;             // dB
    long double BandwidthHz = 120;        // Hz
    long double LnaAmbientK = 290;        // K, physical temperature of the lossy parts around the LNA
    long double ResistorK = 290;          // K, physical temperature of the terminating resistor
    int TerminationTemp = 20;             // terminated-mode reference, see TerminationReferenceK
};

struct RxCalcResults {
    long double AntennaTempK = 0;         // K
    long double Cable1AttDb = 0;          // dB
    long double Cable2AttDb = 0;          // dB
    long double LossBeforeLnaDb = 0;      // dB, cable 2 + relay + connectors ("Total Loss 2")
    long double LossInK = 0;              // K, noise of the loss in front of the LNA
    long double LnaGainRatio = 0;         // power ratio
    long double LnaTempK = 0;             // K
    long double RxTempK = 0;              // K
    long double TotalLoss1Db = 0;         // dB ("Total Loss 1")
    long double RxChainTempK = 0;         // K, antenna terminals to receiver
    long double RxChainNfDb = 0;          // dB
    long double SystemTempK = 0;          // K
    long double SystemNoiseFactor = 0;    // power ratio
    long double SystemNfDb = 0;           // dB
    long double NoiseChangeDb = 0;        // dB, antenna → termination; kept from the last terminated run
    long double NoisePowerDbm = 0;        // dBm in BandwidthHz ("System Sensitivity")
    long double NoiseVoltageUv = 0;       // µV r.m.s. across 50 Ω
};

// The number the receiver data file reader puts into TerminationTemp.
inline constexpr int kTerminationTempAfterFileRead = 290;

// The terminated-mode reference temperature Tt in kelvin. TerminationTemp is
// held in whole degrees Celsius (20 at start-up, Tt = 293.15 K). A number of
// 200 or more cannot be meant as a resistor's room temperature in °C: it is
// the 290 K noise reference that the receiver file reader stores (and that
// station files carry after it), so it is taken as kelvin. Never below 1 K,
// so that Tt can divide.
long double TerminationReferenceK(int terminationTemp);

// Mismatch of the line, both ways round. Each sets the other three figures
// and leaves its own input as it is.
void MismatchFromVswr(RxCalcState& s);
void MismatchFromReturnLoss(RxCalcState& s);

// Selects a band: RxBandIndex, FrequencyMHz, both cables' loss per 100 m and
// the connector loss from the tables. A cable row outside the table keeps
// that cable's previous loss; a connector row outside the table counts as a
// loss-free connector. Run after any change of band, cable or connector type
// or connector count.
void SelectReceiverBand(RxCalcState& s, int bandIndex);

// The whole calculation from inputs to results. Reports no errors: guard
// values stand in for inputs that would break a logarithm or a division, so
// every result is finite for any finite inputs. NoiseChangeDb keeps its value
// when the chain is not terminated.
void RecalculateReceiver(const RxCalcState& s, RxCalcResults& r);

// Start-up inputs with the mismatch and table losses derived, and their results.
RxCalcState StartupRxCalcState();
RxCalcResults StartupRxCalcResults();

// Building blocks, shared with the window's figures.
long double NoiseTempFromNfK(long double nfDb);                 // (10^(NF/10) − 1)·290
long double BandNoisePowerDbm(long double bandwidthHz, long double systemTempK);
long double NoiseVoltageUvFromDbm(long double powerDbm);        // r.m.s. across 50 Ω

}  // namespace moonrig
