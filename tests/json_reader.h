#pragma once
// A small strict JSON reader for tests that check the command line's output.
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace moonrig::testing {

struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string string;
    std::vector<JsonValue> array;
    std::vector<std::pair<std::string, JsonValue>> object;

    const JsonValue& operator[](const std::string& key) const {
        for (const auto& [k, v] : object)
            if (k == key) return v;
        throw std::runtime_error("no key " + key);
    }
    bool has(const std::string& key) const {
        for (const auto& kv : object)
            if (kv.first == key) return true;
        return false;
    }
};

class JsonReader {
public:
    static JsonValue parse(const std::string& text) {
        JsonReader r(text);
        JsonValue v = r.value();
        r.ws();
        if (r.i_ != text.size()) throw std::runtime_error("trailing text at " + std::to_string(r.i_));
        return v;
    }

private:
    explicit JsonReader(const std::string& t) : t_(t) {}
    void ws() {
        while (i_ < t_.size() && std::isspace(static_cast<unsigned char>(t_[i_]))) ++i_;
    }
    void expect(char c) {
        ws();
        if (i_ >= t_.size() || t_[i_] != c) throw std::runtime_error(std::string("expected ") + c + " at " + std::to_string(i_));
        ++i_;
    }
    bool literal(const char* w) {
        size_t n = std::char_traits<char>::length(w);
        if (t_.compare(i_, n, w) == 0) {
            i_ += n;
            return true;
        }
        return false;
    }
    std::string str() {
        expect('"');
        std::string out;
        while (i_ < t_.size() && t_[i_] != '"') {
            char c = t_[i_++];
            if (c == '\\') {
                char e = t_.at(i_++);
                switch (e) {
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': out += static_cast<char>(std::strtol(t_.substr(i_, 4).c_str(), nullptr, 16)); i_ += 4; break;
                default: out += e;
                }
            } else {
                if (static_cast<unsigned char>(c) < 0x20) throw std::runtime_error("control character in string");
                out += c;
            }
        }
        expect('"');
        return out;
    }
    JsonValue value() {
        ws();
        JsonValue v;
        if (i_ >= t_.size()) throw std::runtime_error("unexpected end");
        char c = t_[i_];
        if (c == '{') {
            v.kind = JsonValue::Kind::Object;
            ++i_;
            ws();
            if (t_[i_] == '}') { ++i_; return v; }
            for (;;) {
                std::string k = str();
                expect(':');
                v.object.emplace_back(k, value());
                ws();
                if (t_[i_] == ',') { ++i_; continue; }
                expect('}');
                return v;
            }
        }
        if (c == '[') {
            v.kind = JsonValue::Kind::Array;
            ++i_;
            ws();
            if (t_[i_] == ']') { ++i_; return v; }
            for (;;) {
                v.array.push_back(value());
                ws();
                if (t_[i_] == ',') { ++i_; continue; }
                expect(']');
                return v;
            }
        }
        if (c == '"') {
            v.kind = JsonValue::Kind::String;
            v.string = str();
            return v;
        }
        if (literal("true")) { v.kind = JsonValue::Kind::Bool; v.boolean = true; return v; }
        if (literal("false")) { v.kind = JsonValue::Kind::Bool; return v; }
        if (literal("null")) return v;
        char* end = nullptr;
        v.number = std::strtod(t_.c_str() + i_, &end);
        if (end == t_.c_str() + i_) throw std::runtime_error("bad value at " + std::to_string(i_));
        v.kind = JsonValue::Kind::Number;
        i_ = static_cast<size_t>(end - t_.c_str());
        return v;
    }
    const std::string& t_;
    size_t i_ = 0;
};

// Runs a command and returns its standard output and exit status.
inline std::pair<std::string, int> RunCommand(const std::string& cmd) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {"", -1};
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int status = pclose(p);
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

inline std::string CliPath() {
    const char* p = std::getenv("MOONRIG_CLI");
    return p ? p : "moonrig-cli";
}

}  // namespace moonrig::testing
