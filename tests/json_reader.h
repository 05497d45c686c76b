#pragma once
// Reading the command line's JSON output in tests.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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

// Reads a JSON document strictly (nlohmann's parser) into JsonValue, which
// keeps the order of the keys as written.
class JsonReader {
public:
    static JsonValue parse(const std::string& text) {
        try {
            return convert(nlohmann::ordered_json::parse(text));
        } catch (const nlohmann::json::exception& e) {
            throw std::runtime_error(e.what());
        }
    }

private:
    static JsonValue convert(const nlohmann::ordered_json& j) {
        JsonValue v;
        if (j.is_object()) {
            v.kind = JsonValue::Kind::Object;
            for (const auto& [k, x] : j.items()) v.object.emplace_back(k, convert(x));
        } else if (j.is_array()) {
            v.kind = JsonValue::Kind::Array;
            for (const auto& x : j) v.array.push_back(convert(x));
        } else if (j.is_string()) {
            v.kind = JsonValue::Kind::String;
            v.string = j.get<std::string>();
        } else if (j.is_boolean()) {
            v.kind = JsonValue::Kind::Bool;
            v.boolean = j.get<bool>();
        } else if (j.is_number()) {
            v.kind = JsonValue::Kind::Number;
            v.number = j.get<double>();
        }
        return v;
    }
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

// One run of moonrig-cli with its exit status and both output streams kept
// apart. The arguments are written by the test only (single-quoted where needed).
struct CliRun {
    int status = -1;
    std::string out, err;
};

inline CliRun RunCli(const std::string& args) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    const std::string tag = std::to_string(::getpid());
    const auto out = dir / ("moonrig_cli_out_" + tag), err = dir / ("moonrig_cli_err_" + tag);
    const std::string cmd = "'" + CliPath() + "' " + args + " >'" + out.string() + "' 2>'" + err.string() + "'";
    CliRun r;
    const int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    auto slurp = [](const std::filesystem::path& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    r.out = slurp(out);
    r.err = slurp(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return r;
}

}  // namespace moonrig::testing
