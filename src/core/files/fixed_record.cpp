#include "files/fixed_record.h"

#include <bit>
#include <cmath>
#include <fstream>
#include <system_error>

#include "files/cp1252.h"
#include "files/extended_real.h"

namespace moonrig::files {
namespace detail {

void PutInt32(std::uint8_t* at, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

std::int32_t GetInt32(const std::uint8_t* at) {
    std::uint32_t u = 0;
    for (int i = 3; i >= 0; --i) u = (u << 8) | at[i];
    return static_cast<std::int32_t>(u);
}

void PutDouble(std::uint8_t* at, double v) {
    const auto u = std::bit_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i) at[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

std::optional<double> GetDouble(const std::uint8_t* at) {
    std::uint64_t u = 0;
    for (int i = 7; i >= 0; --i) u = (u << 8) | at[i];
    const double v = std::bit_cast<double>(u);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

void PutReal(std::uint8_t* at, long double v) {
    const auto bytes = EncodeExtendedReal(v);
    std::memcpy(at, bytes.data(), bytes.size());
}

std::optional<long double> GetReal(const std::uint8_t* at) {
    return DecodeExtendedReal(std::span<const std::uint8_t, kExtendedRealSize>(at, kExtendedRealSize));
}

void PutText(std::uint8_t* at, std::size_t maxChars, const std::string& utf8) {
    std::string bytes = Utf8ToCp1252(utf8);
    if (bytes.size() > maxChars) bytes.resize(maxChars);
    at[0] = static_cast<std::uint8_t>(bytes.size());
    std::memcpy(at + 1, bytes.data(), bytes.size());
}

std::optional<std::string> GetText(const std::uint8_t* at, std::size_t maxChars) {
    const std::size_t length = at[0];
    if (length > maxChars) return std::nullopt;
    return Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(at + 1), length));
}

bool SameValue(const FieldValue& a, const FieldValue& b) {
    if (a.index() != b.index()) return false;
    if (auto* x = std::get_if<long double>(&a)) {
        const long double y = std::get<long double>(b);
        return *x == y && std::signbit(*x) == std::signbit(y);
    }
    if (auto* x = std::get_if<double>(&a)) {
        const double y = std::get<double>(b);
        return *x == y && std::signbit(*x) == std::signbit(y);
    }
    return a == b;
}

std::string DamageMessage(const std::filesystem::path& file, std::string_view what) {
    return "\"" + file.string() + "\" is damaged: " + std::string(what) + ". Nothing was loaded from it.";
}

}  // namespace detail

RawRead ReadLastRecordBytes(const std::filesystem::path& file, std::size_t recordSize, const char* kind) {
    namespace fs = std::filesystem;
    auto damaged = [&](const std::string& what) {
        return RawRead{{FileOutcome::Damaged, detail::DamageMessage(file, what)}, {}};
    };
    std::error_code ec;
    const auto st = fs::status(file, ec);
    if (!fs::exists(st)) return {{FileOutcome::NotFound, "File not found: \"" + file.string() + "\"."}, {}};
    if (fs::is_directory(st))
        return {{FileOutcome::Damaged, "\"" + file.string() + "\" is a folder, not a " + kind + ". Nothing was loaded from it."}, {}};
    const auto size = fs::file_size(file, ec);
    if (ec) return {{FileOutcome::NotFound, "Cannot open \"" + file.string() + "\": " + ec.message() + "."}, {}};
    const std::string records = std::to_string(recordSize) + "-byte records";
    if (size == 0) return damaged(std::string("it is empty (a ") + kind + " holds " + records + ")");
    if (size % recordSize != 0)
        return damaged("its length, " + std::to_string(size) + " bytes, is not a whole number of " + records);

    std::ifstream in(file, std::ios::binary);
    if (!in) return {{FileOutcome::NotFound, "Cannot open \"" + file.string() + "\"."}, {}};
    std::vector<std::uint8_t> bytes(recordSize);
    in.seekg(static_cast<std::streamoff>(size - recordSize));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(recordSize));
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got != recordSize)
        return damaged("only " + std::to_string(got) + " of the " + std::to_string(recordSize) +
                       " bytes of its last record could be read");
    return {{}, std::move(bytes)};
}

}  // namespace moonrig::files
