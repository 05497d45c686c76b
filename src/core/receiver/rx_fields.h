#pragma once
// The calculator's fields by name, for the command line, JSON output and the
// checks that walk every result. Names are those of RxCalcState and
// RxCalcResults.
#include <span>
#include <variant>

#include "receiver/rx_chain.h"

namespace moonrig {

struct RxStateField {
    const char* Name;
    const char* Unit;   // empty when the field has none
    std::variant<long double RxCalcState::*, int RxCalcState::*, bool RxCalcState::*> Member;
    bool Derived;       // follows from other fields (mismatch figures, table losses)
};

struct RxResultField {
    const char* Name;
    const char* Unit;
    long double RxCalcResults::*Member;
};

std::span<const RxStateField> RxStateFields();
std::span<const RxResultField> RxResultFields();

}  // namespace moonrig
