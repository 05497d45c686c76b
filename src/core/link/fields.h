#pragma once
// The records' fields by name: the command line reads and sets them, the JSON
// output lists them, and each settable field names the control it stands for.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "link/calculator.h"
#include "link/domains.h"
#include "link/engine.h"

namespace moonrig {

template <class Record>
using FieldMember = std::variant<Real Record::*, bool Record::*, int Record::*, double Record::*, std::string Record::*>;

template <class Record>
struct Field {
    std::string_view name;
    FieldMember<Record> member;
};

const std::vector<Field<LinkParams>>& LinkFields();
const std::vector<Field<StationParams>>& StationFields();
const std::vector<Field<StationResults>>& ResultFields();

// Which record a settable name addresses: "A.TxPower", "B.LNANf", "Link.MoonDistance".
struct FieldAddress {
    enum class Scope { Link, A, B } scope;
    std::string field;
};
std::optional<FieldAddress> ParseFieldAddress(const std::string& text);

// A number as the command line takes it: decimal digits with an optional sign,
// decimal point and exponent. Hexadecimal, "inf", "nan", blanks and numbers
// that overflow or underflow a double are refused, with the reason in `why`
// ("is not a decimal number", "is too large a number", ...).
std::optional<Real> ParseDecimalNumber(const std::string& text, std::string& why);

// Sets a field as its control would and runs what that control runs. Returns an
// error message (empty on success) for an unknown field or a bad value.
std::string SetFieldByControl(Calculator& c, const FieldAddress& a, const std::string& value);
// Steps a field by its spin-button rule. Returns an error message, empty on success.
std::string StepFieldByControl(Calculator& c, const FieldAddress& a, StepDir d);

// Names of the fields that can be set and stepped, with the control each one drives.
struct ControlHelp {
    std::string_view field;
    std::string_view control;
};
const std::vector<ControlHelp>& SetControls();
const std::vector<ControlHelp>& StepControls();

template <class Record>
std::string FieldValueText(const Record& r, const FieldMember<Record>& m);

}  // namespace moonrig
