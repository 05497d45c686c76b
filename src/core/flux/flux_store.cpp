#include "flux/flux_store.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <iterator>
#include <span>
#include <system_error>

namespace moonrig {
namespace {

namespace fs = std::filesystem;
using files::FileOutcome;
using files::FileStatus;
using Bytes = std::vector<std::uint8_t>;

struct RawStore {
    FileStatus status;
    Bytes bytes;
};

RawStore ReadBytes(const fs::path& store) {
    std::error_code ec;
    if (!fs::exists(store, ec)) return {{FileOutcome::NotFound, "\"" + store.string() + "\" not found."}, {}};
    if (fs::is_directory(store, ec))
        return {{FileOutcome::Damaged, "\"" + store.string() + "\" is a folder, not a flux record store."}, {}};
    std::ifstream in(store, std::ios::binary);
    if (!in) return {{FileOutcome::Damaged, "Could not open \"" + store.string() + "\"."}, {}};
    Bytes b(std::istreambuf_iterator<char>(in), {});
    if (b.size() % kFluxRecordSize != 0)
        return {{FileOutcome::Damaged, "\"" + store.string() + "\" is damaged: its " + std::to_string(b.size()) +
                                           " bytes are not a whole number of " + std::to_string(kFluxRecordSize) +
                                           "-byte flux records. Nothing was changed."},
                {}};
    return {{}, std::move(b)};
}

std::optional<FluxRecord> Decode(std::span<const std::uint8_t> bytes, std::size_t recordNo, const fs::path& store,
                                 std::string& message) {
    FluxRecord r;
    for (int e = 0; e < kFluxEntries; ++e) {
        std::string what;
        auto entry = files::DecodeRecord(kFluxEntryLayout, bytes.subspan(e * kFluxEntrySize, kFluxEntrySize),
                                         FluxEntry{}, what);
        if (!entry) {
            // The generic message speaks of the file's last record; say which record and entry.
            what = what.substr(0, what.find(" (byte"));
            message = "\"" + store.string() + "\" is damaged: record " + std::to_string(recordNo) + ", entry " +
                      std::to_string(e) + ": " + what + ". Nothing was changed.";
            return std::nullopt;
        }
        // -1 marks a site without data; anything below it, or beyond any flux the Sun gives, is damage.
        if (entry->FluxSfu < -1 || entry->FluxSfu > kMaxStoredSfu) {
            message = "\"" + store.string() + "\" is damaged: record " + std::to_string(recordNo) + ", entry " +
                      std::to_string(e) + ": the flux " + std::to_string(entry->FluxSfu) +
                      " sfu is out of range. Nothing was changed.";
            return std::nullopt;
        }
        r.entries[e] = std::move(*entry);
    }
    return r;
}

FileStatus Replace(const fs::path& store, const Bytes& before, const Bytes& after, const files::SaveHooks& hooks) {
    if (std::string e = files::ReplaceFileContents(store.parent_path() / kFluxBackupName, before); !e.empty())
        return {FileOutcome::Failed, e};
    if (std::string e = files::ReplaceFileContents(store, after, hooks); !e.empty()) return {FileOutcome::Failed, e};
    return {};
}

}  // namespace

std::vector<std::uint8_t> EncodeFluxRecord(const FluxRecord& r) {
    Bytes b(kFluxRecordSize, 0);
    for (int e = 0; e < kFluxEntries; ++e)
        files::EncodeRecord(kFluxEntryLayout, std::span(b).subspan(e * kFluxEntrySize, kFluxEntrySize), r.entries[e]);
    return b;
}

FluxRecord DefaultFluxRecord(double nowDays) {
    FluxRecord r;
    for (auto& e : r.entries) {
        e.SourceText = "blank";
        e.DateTime = nowDays;
    }
    return r;
}

FileStatus EnsureStore(const fs::path& store) {
    std::error_code ec;
    if (fs::exists(store, ec)) return {};
    std::ofstream out(store, std::ios::binary);
    if (!out) return {FileOutcome::Failed, "Could not create \"" + store.string() + "\"."};
    return {};
}

StoreContents ReadStore(const fs::path& store) {
    RawStore raw = ReadBytes(store);
    if (!raw.status.ok()) return {raw.status, {}};
    StoreContents out;
    const std::span<const std::uint8_t> all(raw.bytes);
    for (std::size_t i = 0; i < raw.bytes.size() / kFluxRecordSize; ++i) {
        std::string message;
        auto r = Decode(all.subspan(i * kFluxRecordSize, kFluxRecordSize), i + 1, store, message);
        if (!r) return {{FileOutcome::Damaged, message}, {}};
        out.records.push_back(std::move(*r));
    }
    return out;
}

RecordRead ReadRecord(const fs::path& store, int n, double nowDays) {
    StoreContents s = ReadStore(store);
    RecordRead out;
    out.status = s.status;
    out.count = static_cast<int>(s.records.size());
    if (!s.status.ok() || s.records.empty()) {
        out.record = DefaultFluxRecord(nowDays);
        return out;
    }
    n = std::clamp(n, 1, out.count);
    out.record = s.records[static_cast<std::size_t>(n - 1)];
    return out;
}

FileStatus AppendRecord(const fs::path& store, const FluxRecord& r, const files::SaveHooks& hooks) {
    RawStore raw = ReadBytes(store);
    if (raw.status.outcome == FileOutcome::NotFound) return {FileOutcome::Failed, kSaveFailed};
    if (!raw.status.ok()) return raw.status;
    if (StoreContents s = ReadStore(store); !s.status.ok()) return s.status;
    for (const auto& e : r.entries)
        if (!std::isfinite(e.FluxSfu) || !std::isfinite(e.DateTime) || e.FluxSfu < -1 || e.FluxSfu > kMaxStoredSfu)
            return {FileOutcome::Failed, std::string(kSaveFailed) + ": a flux value is not a finite number."};
    Bytes after = raw.bytes;
    const Bytes rec = EncodeFluxRecord(r);
    after.insert(after.end(), rec.begin(), rec.end());
    return Replace(store, raw.bytes, after, hooks);
}

FileStatus DeleteRecord(const fs::path& store, int n, const files::SaveHooks& hooks) {
    RawStore raw = ReadBytes(store);
    if (!raw.status.ok()) return raw.status;
    const int count = static_cast<int>(raw.bytes.size() / kFluxRecordSize);
    if (count == 0 || n < 1 || n > count) return {};
    if (StoreContents s = ReadStore(store); !s.status.ok()) return s.status;
    Bytes after = raw.bytes;
    const auto from = after.begin() + static_cast<std::ptrdiff_t>((n - 1) * kFluxRecordSize);
    after.erase(from, from + static_cast<std::ptrdiff_t>(kFluxRecordSize));
    return Replace(store, raw.bytes, after, hooks);
}

}  // namespace moonrig
