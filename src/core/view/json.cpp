#include "view/json.h"

#include <cmath>
#include <cstdio>

namespace moonrig {

std::string JsonWriter::quote(const std::string& s) {
    std::string r = "\"";
    for (unsigned char c : s) {
        switch (c) {
        case '"': r += "\\\""; break;
        case '\\': r += "\\\\"; break;
        case '\n': r += "\\n"; break;
        case '\r': r += "\\r"; break;
        case '\t': r += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                r += buf;
            } else {
                r += static_cast<char>(c);
            }
        }
    }
    return r + "\"";
}

void JsonWriter::key(const std::string& k) {
    if (!first_.empty()) {
        if (!first_.back()) out_ += ",";
        first_.back() = false;
        out_ += "\n" + std::string(2 * depth_, ' ');
    }
    if (!k.empty()) out_ += quote(k) + ": ";
}

JsonWriter& JsonWriter::beginObject(const std::string& k) {
    key(k);
    out_ += "{";
    first_.push_back(true);
    ++depth_;
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    --depth_;
    bool empty = first_.back();
    first_.pop_back();
    if (!empty) out_ += "\n" + std::string(2 * depth_, ' ');
    out_ += "}";
    return *this;
}

JsonWriter& JsonWriter::beginArray(const std::string& k) {
    key(k);
    out_ += "[";
    first_.push_back(true);
    ++depth_;
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    --depth_;
    bool empty = first_.back();
    first_.pop_back();
    if (!empty) out_ += "\n" + std::string(2 * depth_, ' ');
    out_ += "]";
    return *this;
}

JsonWriter& JsonWriter::value(const std::string& k, double v) {
    key(k);
    if (!std::isfinite(v)) {
        out_ += "null";   // JSON has no infinities; a non-finite result is a fault elsewhere
        return *this;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    out_ += buf;
    return *this;
}

JsonWriter& JsonWriter::value(const std::string& k, int v) { return value(k, static_cast<long long>(v)); }

JsonWriter& JsonWriter::value(const std::string& k, long long v) {
    key(k);
    out_ += std::to_string(v);
    return *this;
}

JsonWriter& JsonWriter::value(const std::string& k, bool v) {
    key(k);
    out_ += v ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::value(const std::string& k, const std::string& v) {
    key(k);
    out_ += quote(v);
    return *this;
}

JsonWriter& JsonWriter::null(const std::string& k) {
    key(k);
    out_ += "null";
    return *this;
}

}  // namespace moonrig
