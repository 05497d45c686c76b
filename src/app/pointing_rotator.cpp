#include "pointing_rotator.h"

#include <hamlib/rotator.h>

#include <csignal>
#include <cmath>
#include <mutex>

namespace moonrig::pointing {

namespace {
void QuietHamlib() {
    static std::once_flag once;
    std::call_once(once, [] {
        rig_set_debug(RIG_DEBUG_NONE);
        // A write to a daemon that has gone away must be an error, not the end of the program.
        std::signal(SIGPIPE, SIG_IGN);
    });
}

double AzimuthDifference(double a, double b) {
    double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}
}  // namespace

Rotator::Rotator(RotatorConfig config) : config_(std::move(config)) { QuietHamlib(); }

Rotator::~Rotator() { Disconnect(); }

bool Rotator::Connect(std::string& error) {
    if (rot_) return true;
    ROT* rot = rot_init(ROT_MODEL_NETROTCTL);
    if (!rot) {
        error = "Hamlib has no network rotator model";
        return false;
    }
    const std::string path = config_.host + ":" + std::to_string(config_.port);
    rot_set_conf(rot, rot_token_lookup(rot, "rot_pathname"), path.c_str());
    rot_set_conf(rot, rot_token_lookup(rot, "timeout"), std::to_string(config_.timeoutMs).c_str());
    rot_set_conf(rot, rot_token_lookup(rot, "retry"), "0");
    const int rc = rot_open(rot);
    if (rc != RIG_OK) {
        error = "cannot reach rotctld at " + path + ": " + rigerror(rc);
        rot_cleanup(rot);
        return false;
    }
    rot_ = rot;
    return true;
}

void Rotator::Disconnect() {
    if (!rot_) return;
    rot_close(rot_);
    rot_cleanup(rot_);
    rot_ = nullptr;
}

void Rotator::Fail(PointReport& r, const std::string& what, int code) {
    r.outcome = PointOutcome::Failed;
    r.message = what + ": " + rigerror(code) + " (connection closed; the next command reconnects)";
    Disconnect();
}

PointReport Rotator::Point(double azDeg, double elDeg, double nowS) {
    PointReport r;
    r.commandedAzDeg = lastAz_;
    r.commandedElDeg = lastEl_;
    if (elDeg < 0) {
        r.outcome = PointOutcome::BelowHorizon;
        return r;
    }
    if (rot_ && haveCommanded_) {
        if (AzimuthDifference(azDeg, lastAz_) < config_.deadBandDeg && std::fabs(elDeg - lastEl_) < config_.deadBandDeg) {
            r.outcome = PointOutcome::WithinDeadBand;
            return r;
        }
        if (nowS - lastSentS_ < config_.minIntervalS) {
            r.outcome = PointOutcome::TooSoon;
            return r;
        }
    }
    std::string error;
    if (!Connect(error)) {
        r.outcome = PointOutcome::Failed;
        r.message = error;
        return r;
    }
    const double az = std::fmod(std::fmod(azDeg, 360.0) + 360.0, 360.0);
    const int rc = rot_set_position(rot_, static_cast<azimuth_t>(az), static_cast<elevation_t>(std::min(elDeg, 90.0)));
    if (rc != RIG_OK) {
        Fail(r, "the rotator refused the position", rc);
        return r;
    }
    haveCommanded_ = true;
    lastAz_ = az;
    lastEl_ = std::min(elDeg, 90.0);
    lastSentS_ = nowS;
    r.outcome = PointOutcome::Sent;
    r.commandedAzDeg = lastAz_;
    r.commandedElDeg = lastEl_;
    double raz = 0, rel = 0;
    if (Position(raz, rel, error)) {
        r.haveReported = true;
        r.reportedAzDeg = raz;
        r.reportedElDeg = rel;
    }
    return r;
}

bool Rotator::Position(double& azDeg, double& elDeg, std::string& error) {
    if (!rot_ && !Connect(error)) return false;
    azimuth_t az = 0;
    elevation_t el = 0;
    const int rc = rot_get_position(rot_, &az, &el);
    if (rc != RIG_OK) {
        error = std::string("cannot read the rotator's position: ") + rigerror(rc);
        Disconnect();
        return false;
    }
    azDeg = az;
    elDeg = el;
    return true;
}

const char* OutcomeText(PointOutcome o) {
    switch (o) {
    case PointOutcome::Sent: return "sent";
    case PointOutcome::WithinDeadBand: return "within the dead band";
    case PointOutcome::TooSoon: return "waiting for the minimum interval";
    case PointOutcome::BelowHorizon: return "below the horizon, not moved";
    case PointOutcome::Failed: return "failed";
    }
    return "";
}

}  // namespace moonrig::pointing
