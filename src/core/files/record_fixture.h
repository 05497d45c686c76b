#pragma once
// Byte-level fixtures for tests, built from a file kind's layout table: a
// record is filled byte by byte at the places the table gives, so a test can
// hand the reader bytes that no writer produced and read them back field by
// field.
#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/fixed_record.h"

namespace moonrig::files {

// A value inside a domain: 0 where the domain holds it, else its lowest
// value (or one above an open end).
inline long double InsideOf(const Domain& d) {
    if (d.Contains(0)) return 0;
    if (!d.minOpen) return d.min;
    const long double step = d.whole ? 1 : std::min<long double>(1, (d.max - d.min) / 2);
    return d.min + step;
}

// The value `v` of field type `t` as a FieldValue.
inline FieldValue NumberAs(FieldType t, long double v) {
    switch (t) {
    case FieldType::Int32: return static_cast<std::int32_t>(v);
    case FieldType::Double: return static_cast<double>(v);
    default: return v;
    }
}

template <class R>
class RecordFixture {
public:
    // Unused bytes get `fill`, so a test can see them carried over. Number
    // fields whose bytes the fill leaves outside their domains get a value
    // inside (InsideOf), so the fixture is a record the reader takes.
    explicit RecordFixture(const Layout<R>& layout, std::uint8_t fill = 0)
        : layout_(layout), bytes_(layout.recordSize, fill) {
        for (const auto& f : layout.fields) {
            if (f.type == FieldType::Flag || f.type == FieldType::Text) continue;
            const auto v = DecodeField<R>(bytes_, f);
            if (!v || !f.domain.Contains(*NumberOf(*v))) Set(f, NumberAs(f.type, InsideOf(f.domain)));
        }
    }

    const Field<R>& FieldNamed(std::string_view name) const {
        for (const auto& f : layout_.fields)
            if (name == f.name) return f;
        throw std::invalid_argument("no field named " + std::string(name) + " in the " + layout_.kind);
    }

    // Puts a value in the named field, whatever its bytes held before.
    RecordFixture& Set(std::string_view name, const FieldValue& v) { return Set(FieldNamed(name), v); }
    RecordFixture& Set(const Field<R>& f, const FieldValue& v) {
        std::uint8_t* at = bytes_.data() + f.offset;
        switch (f.type) {
        case FieldType::Int32: detail::PutInt32(at, std::get<std::int32_t>(v)); break;
        case FieldType::Flag: at[0] = std::get<bool>(v) ? 1 : 0; break;
        case FieldType::ExtendedReal: detail::PutReal(at, std::get<long double>(v)); break;
        case FieldType::Double: detail::PutDouble(at, std::get<double>(v)); break;
        case FieldType::Text: detail::PutText(at, f.maxChars, std::get<std::string>(v)); break;
        }
        return *this;
    }

    // Raw bytes at an offset: damage, or values spelt out by hand.
    RecordFixture& Bytes(std::size_t offset, std::initializer_list<std::uint8_t> raw) {
        for (auto b : raw) bytes_.at(offset++) = b;
        return *this;
    }
    RecordFixture& Byte(std::string_view name, std::size_t index, std::uint8_t b) {
        bytes_.at(FieldNamed(name).offset + index) = b;
        return *this;
    }

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    const Layout<R>& layout_;
    std::vector<std::uint8_t> bytes_;
};

// The i-th of a series of values of a number field, inside its domain and
// distinct from its neighbours' wherever the domain leaves room. Reals carry
// thirds, which need every mantissa bit, so a lost bit shows.
template <class R>
FieldValue DistinctNumber(const Field<R>& f, int i) {
    const bool odd = i % 2 != 0;
    const Domain& d = f.domain;
    const bool bounded = d.min > -1e300L && d.max < 1e300L;
    if (f.type == FieldType::Int32) {
        if (!bounded || d.max - d.min > 1e6L) return static_cast<std::int32_t>(odd ? -(1000 + 7 * i) : 1000 + 7 * i);
        const long double lo = d.minOpen ? d.min + 1 : d.min;
        const auto span = static_cast<long long>(d.max - lo) + 1;
        return static_cast<std::int32_t>(lo + static_cast<long double>((7LL * i) % span));
    }
    long double v = (odd ? -1.0L : 1.0L) * (i + 1.0L / 3.0L);
    if (bounded) {
        const long double frac = ((7 * i) % 89 + 1.0L / 3.0L) / 90;   // within (0, 1)
        v = d.min + (d.max - d.min) * frac;
    }
    return NumberAs(f.type, v);
}

// A value for every field, each different from every other field's of the
// same type and from zero where the field's domain allows, so a field read
// from the wrong place shows. Flags alternate; a test wanting each flag on
// its own sets them one by one.
template <class R>
std::vector<std::pair<const Field<R>*, FieldValue>> DistinctValues(const Layout<R>& layout) {
    std::vector<std::pair<const Field<R>*, FieldValue>> values;
    int i = 0;
    for (const auto& f : layout.fields) {
        ++i;
        const bool odd = i % 2 != 0;
        FieldValue v;
        switch (f.type) {
        case FieldType::Int32:
        case FieldType::ExtendedReal:
        case FieldType::Double: v = DistinctNumber(f, i); break;
        case FieldType::Flag: v = odd; break;
        case FieldType::Text: {
            std::string t = "é" + std::to_string(i) + "abcdefghijklmnopqrstuvwxyz";
            // Cut to the field by characters: "é" is two bytes here, one in the file.
            v = t.substr(0, std::min(t.size(), f.maxChars + 1));
            break;
        }
        }
        values.emplace_back(&f, std::move(v));
    }
    return values;
}

// A field value as a failure message shows it.
inline std::string ShowFieldValue(const FieldValue& v) {
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::string>) return "\"" + x + "\"";
            else if constexpr (std::is_same_v<T, bool>) return x ? "true" : "false";
            else return std::to_string(static_cast<long double>(x));
        },
        v);
}

}  // namespace moonrig::files
