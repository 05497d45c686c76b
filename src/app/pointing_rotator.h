#pragma once
// Antenna pointing through Hamlib's network rotator model, which talks to a
// rotctld daemon over TCP. Plain C++ (no Qt): the pointing window runs it on
// a worker thread so a slow or dead daemon never holds up the screen.
//
// Commands are held back by a dead band (no move smaller than it on both axes
// from the last commanded position) and a minimum interval between commands.
// A failed command closes the connection and reports why; the next command
// opens it again.
#include <string>

struct s_rot;

namespace moonrig::pointing {

struct RotatorConfig {
    std::string host = "127.0.0.1";
    int port = 4533;
    double deadBandDeg = 2.0;       // degrees, on azimuth and elevation
    double minIntervalS = 5.0;      // s between commands
    int timeoutMs = 1500;           // per exchange with the daemon
};

enum class PointOutcome { Sent, WithinDeadBand, TooSoon, BelowHorizon, Failed };

struct PointReport {
    PointOutcome outcome = PointOutcome::Failed;
    double commandedAzDeg = 0, commandedElDeg = 0;   // last position sent
    bool haveReported = false;
    double reportedAzDeg = 0, reportedElDeg = 0;     // what the rotator says it is at
    std::string message;                             // why it failed, or ""
};

class Rotator {
public:
    explicit Rotator(RotatorConfig config);
    ~Rotator();
    Rotator(const Rotator&) = delete;
    Rotator& operator=(const Rotator&) = delete;

    bool Connect(std::string& error);
    void Disconnect();
    bool Connected() const { return rot_ != nullptr; }

    // Points at azimuth/elevation (degrees) at time nowS (any steady count of
    // seconds), reconnecting first when the connection was lost.
    PointReport Point(double azDeg, double elDeg, double nowS);
    // Reads the rotator's position.
    bool Position(double& azDeg, double& elDeg, std::string& error);

    const RotatorConfig& config() const { return config_; }

private:
    void Fail(PointReport& r, const std::string& what, int code);

    RotatorConfig config_;
    s_rot* rot_ = nullptr;
    bool haveCommanded_ = false;
    double lastAz_ = 0, lastEl_ = 0, lastSentS_ = 0;
};

// "within 2.0° dead band" ...: a short text of an outcome for the window.
const char* OutcomeText(PointOutcome o);

}  // namespace moonrig::pointing
