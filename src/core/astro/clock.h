#pragma once
// The clock the sky computations read: the current UTC and whether the
// machine's own time zone is in daylight saving time (the home local time
// adds an hour for it). Windows get the system clock; tests a fixed one.
#include "astro/time.h"

namespace moonrig::astro {

struct Clock {
    virtual ~Clock() = default;
    virtual UtcTime NowUtc() const = 0;             // whole seconds are enough for every window
    virtual bool DaylightSavingInForce() const = 0; // the machine's zone, now
};

// The operating system's clock. Its time count is already UTC here, so no
// zone or daylight bias has to be added to reach UTC; the zone is consulted
// only for the daylight flag.
class SystemClock final : public Clock {
public:
    UtcTime NowUtc() const override;
    bool DaylightSavingInForce() const override;
};

// A clock that always reads the same instant (tests, and the CLI's --utc).
class FixedClock final : public Clock {
public:
    explicit FixedClock(UtcTime t, bool daylight = false) : t_(t), daylight_(daylight) {}
    UtcTime NowUtc() const override { return t_; }
    bool DaylightSavingInForce() const override { return daylight_; }
    void Set(UtcTime t) { t_ = t; }
    void SetDaylight(bool on) { daylight_ = on; }

private:
    UtcTime t_;
    bool daylight_;
};

// The current UTC date and time, in whole seconds.
UtcTime CurrentUtc(const Clock& clock);

// The home station's local date and time for a UTC instant: UTC plus the
// station's offset (hours, rounded to whole minutes), plus one hour while the
// machine is in daylight saving time.
DateTime HomeLocalTime(const UtcTime& utc, double homeUtcOffsetHours, bool daylightInForce);

}  // namespace moonrig::astro
