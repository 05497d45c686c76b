#pragma once
// A small JSON writer for the command line and the tests: objects and arrays
// written in order, numbers unrounded (17 significant digits of the double).
#include <string>
#include <vector>

namespace moonrig {

class JsonWriter {
public:
    JsonWriter& beginObject(const std::string& key = {});
    JsonWriter& endObject();
    JsonWriter& beginArray(const std::string& key = {});
    JsonWriter& endArray();
    JsonWriter& value(const std::string& key, double v);
    JsonWriter& value(const std::string& key, long double v) { return value(key, static_cast<double>(v)); }
    JsonWriter& value(const std::string& key, int v);
    JsonWriter& value(const std::string& key, long v) { return value(key, static_cast<long long>(v)); }
    JsonWriter& value(const std::string& key, long long v);
    JsonWriter& value(const std::string& key, bool v);
    JsonWriter& value(const std::string& key, const std::string& v);
    JsonWriter& value(const std::string& key, const char* v) { return value(key, std::string(v)); }
    JsonWriter& null(const std::string& key);
    // Array elements.
    JsonWriter& element(double v) { return value({}, v); }
    JsonWriter& element(const std::string& v) { return value({}, v); }

    const std::string& str() const { return out_; }
    static std::string quote(const std::string& s);

private:
    void key(const std::string& k);
    std::string out_;
    std::vector<bool> first_;   // per open container: nothing written yet
    int depth_ = 0;
};

}  // namespace moonrig
