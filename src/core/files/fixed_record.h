#pragma once
// Our data files are sequences of fixed-size records. Each file kind
// describes its record once, as a table of fields (name, offset, type,
// member); reading, writing and the byte-level test fixtures are all built
// from that table.
//
// In the file: integers are 32-bit little-endian, reals 10-byte extended reals
// (doubles where a field says so), flags one byte (1 true, 0 false), texts a
// length byte followed by at most a fixed number of Windows-1252 characters.
// The writer writes exactly one record; the reader keeps the last record of
// the file.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "files/safe_save.h"
#include "link/domains.h"

namespace moonrig::files {

enum class FieldType { Int32, ExtendedReal, Double, Flag, Text };

template <class R>
struct Field {
    using Member = std::variant<std::int32_t R::*, long double R::*, double R::*, bool R::*, std::string R::*>;

    const char* name;
    std::size_t offset;    // bytes from the start of the record
    FieldType type;
    std::size_t maxChars;  // texts only: characters; the field is one byte longer
    Member member;
    Domain domain = kAnyFinite;  // numbers only: what a file may hold here

    constexpr std::size_t size() const {
        switch (type) {
        case FieldType::Int32: return 4;
        case FieldType::ExtendedReal: return 10;
        case FieldType::Double: return 8;
        case FieldType::Flag: return 1;
        case FieldType::Text: return maxChars + 1;
        }
        return 0;
    }
};

template <class R>
constexpr Field<R> Int32Field(const char* name, std::size_t offset, std::int32_t R::*m, Domain d = kAnyWhole) {
    return {name, offset, FieldType::Int32, 0, m, d};
}
template <class R>
constexpr Field<R> RealField(const char* name, std::size_t offset, long double R::*m, Domain d = kAnyFinite) {
    return {name, offset, FieldType::ExtendedReal, 0, m, d};
}
template <class R>
constexpr Field<R> DoubleField(const char* name, std::size_t offset, double R::*m, Domain d = kAnyFinite) {
    return {name, offset, FieldType::Double, 0, m, d};
}
template <class R>
constexpr Field<R> FlagField(const char* name, std::size_t offset, bool R::*m) {
    return {name, offset, FieldType::Flag, 0, m};
}
template <class R>
constexpr Field<R> TextField(const char* name, std::size_t offset, std::size_t maxChars, std::string R::*m) {
    return {name, offset, FieldType::Text, maxChars, m};
}

template <class R>
struct Layout {
    const char* kind;        // what the user calls the file, for messages: "home station file"
    std::size_t recordSize;  // bytes
    std::span<const Field<R>> fields;
    // The load rules that replace a stored value (a zero ground temperature
    // becomes 290 K, ...), run on a decoded record before its fields are held
    // to their domains.
    void (*settle)(R&) = nullptr;
};

// What a field holds, independent of the record type: for comparing records
// field by field and for building fixtures.
using FieldValue = std::variant<std::int32_t, long double, double, bool, std::string>;

// ---------------------------------------------------------------- single fields

// Non-template pieces, in fixed_record.cpp.
namespace detail {
void PutInt32(std::uint8_t* at, std::int32_t v);
std::int32_t GetInt32(const std::uint8_t* at);
void PutDouble(std::uint8_t* at, double v);
std::optional<double> GetDouble(const std::uint8_t* at);  // nothing for inf/NaN
void PutReal(std::uint8_t* at, long double v);
std::optional<long double> GetReal(const std::uint8_t* at);  // nothing for inf/NaN
// Writes the length byte and the characters; the bytes after them keep what
// they held. A text longer than the field is cut to it.
void PutText(std::uint8_t* at, std::size_t maxChars, const std::string& utf8);
// Nothing when the length byte lies beyond the field.
std::optional<std::string> GetText(const std::uint8_t* at, std::size_t maxChars);
// Equal values (zeros of the same sign): writing one over the other would
// change nothing the program reads.
bool SameValue(const FieldValue& a, const FieldValue& b);
std::string DamageMessage(const std::filesystem::path& file, std::string_view what);
}  // namespace detail

template <class R>
FieldValue GetField(const R& r, const Field<R>& f) {
    return std::visit([&](auto m) -> FieldValue { return r.*m; }, f.member);
}

template <class R>
void SetField(R& r, const Field<R>& f, const FieldValue& v) {
    std::visit(
        [&](auto m) {
            using T = std::remove_reference_t<decltype(r.*m)>;
            r.*m = std::get<T>(v);
        },
        f.member);
}

// Reads one field from a record's bytes; nothing when the bytes are damage.
template <class R>
std::optional<FieldValue> DecodeField(std::span<const std::uint8_t> record, const Field<R>& f) {
    const std::uint8_t* at = record.data() + f.offset;
    switch (f.type) {
    case FieldType::Int32: return detail::GetInt32(at);
    case FieldType::Flag: return at[0] != 0;
    case FieldType::ExtendedReal:
        if (auto v = detail::GetReal(at)) return *v;
        return std::nullopt;
    case FieldType::Double:
        if (auto v = detail::GetDouble(at)) return *v;
        return std::nullopt;
    case FieldType::Text:
        if (auto v = detail::GetText(at, f.maxChars)) return *v;
        return std::nullopt;
    }
    return std::nullopt;
}

// Writes one field into a record's bytes. A field whose bytes already read
// as the value is left alone, so that bytes the value does not fix (a flag
// byte of 2, the characters after a text's length) survive a load and save.
template <class R>
void EncodeField(std::span<std::uint8_t> record, const Field<R>& f, const FieldValue& v) {
    std::uint8_t* at = record.data() + f.offset;
    if (auto old = DecodeField<R>(record, f); old && detail::SameValue(*old, v)) return;
    switch (f.type) {
    case FieldType::Int32: detail::PutInt32(at, std::get<std::int32_t>(v)); break;
    case FieldType::Flag: at[0] = std::get<bool>(v) ? 1 : 0; break;
    case FieldType::ExtendedReal: detail::PutReal(at, std::get<long double>(v)); break;
    case FieldType::Double: detail::PutDouble(at, std::get<double>(v)); break;
    case FieldType::Text: detail::PutText(at, f.maxChars, std::get<std::string>(v)); break;
    }
}

// ---------------------------------------------------------------- whole records

enum class FileOutcome {
    Ok,
    NotFound,  // the file does not exist (or cannot be opened at all)
    Damaged,   // it exists but is not a valid file of this kind: nothing was taken from it
    Failed,    // a save that did not happen
};

struct FileStatus {
    FileOutcome outcome = FileOutcome::Ok;
    std::string message;  // empty when ok; else names the file and what is wrong
    bool ok() const { return outcome == FileOutcome::Ok; }
};

// A number field's value as a long double; nothing for flags and texts.
inline std::optional<long double> NumberOf(const FieldValue& v) {
    if (auto* i = std::get_if<std::int32_t>(&v)) return *i;
    if (auto* x = std::get_if<long double>(&v)) return *x;
    if (auto* d = std::get_if<double>(&v)) return *d;
    return std::nullopt;
}

// The first field of `r` outside its domain, with the message that names it.
template <class R>
std::optional<std::string> FieldOutsideDomain(const Layout<R>& layout, const R& r) {
    for (const auto& f : layout.fields) {
        const auto v = NumberOf(GetField(r, f));
        if (v && !f.domain.Contains(*v))
            return OutOfDomainText(f.name, *v, f.domain) + " (byte " + std::to_string(f.offset) + " of the last record)";
    }
    return std::nullopt;
}

// Decodes a record's bytes into a copy of `base` (fields the layout does not
// hold keep base's values), applies the layout's load rules and holds every
// number to its field's domain. On damage returns nothing and says why in
// `what`.
template <class R>
std::optional<R> DecodeRecord(const Layout<R>& layout, std::span<const std::uint8_t> record, R base,
                              std::string& what) {
    for (const auto& f : layout.fields) {
        auto v = DecodeField<R>(record, f);
        if (!v) {
            what = f.type == FieldType::Text
                       ? "the length byte of " + std::string(f.name) + " (" + std::to_string(record[f.offset]) +
                             ") is beyond its " + std::to_string(f.maxChars) + " characters"
                       : std::string(f.name) + " is not a finite number";
            what += " (byte " + std::to_string(f.offset) + " of the last record)";
            return std::nullopt;
        }
        SetField(base, f, *v);
    }
    if (layout.settle) layout.settle(base);
    if (auto outside = FieldOutsideDomain(layout, base)) {
        what = *outside;
        return std::nullopt;
    }
    return base;
}

template <class R>
void EncodeRecord(const Layout<R>& layout, std::span<std::uint8_t> record, const R& r) {
    for (const auto& f : layout.fields) EncodeField(record, f, GetField(r, f));
}

// The last record of a file as bytes, or why not. Non-template part of reading.
struct RawRead {
    FileStatus status;
    std::vector<std::uint8_t> bytes;
};
RawRead ReadLastRecordBytes(const std::filesystem::path& file, std::size_t recordSize, const char* kind);

template <class R>
struct Loaded {
    FileStatus status;
    std::optional<R> record;  // present exactly when status is ok
};

// One file kind's record buffer: it persists for the whole run, every load
// fills it and every save writes it, so bytes the layout does not use carry
// over from the file last loaded (zero before any load).
template <class R>
class RecordFile {
public:
    explicit RecordFile(const Layout<R>& layout) : layout_(layout), raw_(layout.recordSize, 0) {}

    // Reads the last record into a copy of `base`. On any failure nothing
    // changes here either, and the caller has nothing to apply.
    Loaded<R> Load(const std::filesystem::path& file, const R& base) {
        RawRead raw = ReadLastRecordBytes(file, layout_.recordSize, layout_.kind);
        if (!raw.status.ok()) return {raw.status, std::nullopt};
        std::string what;
        auto record = DecodeRecord(layout_, raw.bytes, base, what);
        if (!record) return {{FileOutcome::Damaged, detail::DamageMessage(file, what)}, std::nullopt};
        raw_ = std::move(raw.bytes);
        return {{}, std::move(record)};
    }

    // Writes `r` as the file's only record, over the bytes of the buffer.
    // A real that is not a finite number is not written: the file could not
    // be read back.
    FileStatus Save(const std::filesystem::path& file, const R& r, const SaveHooks& hooks = {}) {
        for (const auto& f : layout_.fields) {
            const FieldValue v = GetField(r, f);
            const bool finite = std::visit(
                [](const auto& x) {
                    if constexpr (std::is_floating_point_v<std::decay_t<decltype(x)>>) return std::isfinite(x);
                    else return true;
                },
                v);
            if (!finite)
                return {FileOutcome::Failed, "Could not save \"" + file.string() + "\": " + f.name +
                                                 " is not a finite number. The file was not changed."};
        }
        std::vector<std::uint8_t> bytes = raw_;
        EncodeRecord(layout_, bytes, r);
        std::string error = ReplaceFileContents(file, bytes, hooks);
        if (!error.empty()) return {FileOutcome::Failed, std::move(error)};
        raw_ = std::move(bytes);
        return {};
    }

    std::span<const std::uint8_t> Raw() const { return raw_; }
    const Layout<R>& layout() const { return layout_; }

private:
    const Layout<R>& layout_;
    std::vector<std::uint8_t> raw_;
};

// Problems of a layout table: overlapping fields, fields beyond the record,
// duplicate names. Empty when the table is sound.
template <class R>
std::vector<std::string> CheckLayout(const Layout<R>& layout) {
    std::vector<std::string> problems;
    std::vector<const char*> owner(layout.recordSize, nullptr);
    for (const auto& f : layout.fields) {
        if (f.offset + f.size() > layout.recordSize) {
            problems.push_back(std::string(f.name) + " ends beyond the record");
            continue;
        }
        for (std::size_t i = f.offset; i < f.offset + f.size(); ++i) {
            if (owner[i]) {
                problems.push_back(std::string(f.name) + " overlaps " + owner[i] + " at byte " + std::to_string(i));
                break;
            }
            owner[i] = f.name;
        }
        for (const auto& g : layout.fields)
            if (&g < &f && std::string_view(g.name) == f.name) problems.push_back(std::string("two fields named ") + f.name);
    }
    return problems;
}

}  // namespace moonrig::files
