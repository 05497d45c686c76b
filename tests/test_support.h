#pragma once
// Helpers shared by the core tests.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "link/calculator.h"
#include "link/engine.h"

namespace moonrig::testing {

struct Want {
    const char* what;
    long double got;
    long double want;
    long double tol;
};

// Checks a table of values, naming each with want, got and tolerance.
inline void ExpectNear(std::initializer_list<Want> rows) {
    for (const Want& w : rows)
        EXPECT_NEAR(static_cast<double>(w.got), static_cast<double>(w.want), static_cast<double>(w.tol))
            << w.what << ": want " << static_cast<double>(w.want) << " got " << static_cast<double>(w.got)
            << " tolerance " << static_cast<double>(w.tol);
}

// A calculator in the start state with a scripted prompter and a fixed clock.
struct Fixture {
    Calculator c;
    ScriptedPrompter prompter;
    explicit Fixture(CivilTime today = {2026, 12, 13, 0, 0, 0}) {
        c.prompter = &prompter;
        c.clockUtc = [today] { return today; };
        InitialiseStartState(c);
    }
};

}  // namespace moonrig::testing
