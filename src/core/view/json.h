#pragma once
// The JSON the command line prints: objects and arrays written in the order
// given, numbers as the shortest text that reads back as the same double, a
// non-finite number as null. Built on nlohmann::ordered_json, which keeps
// the order of the keys.
#include <memory>
#include <string>

namespace moonrig {

class JsonWriter {
public:
    JsonWriter();
    ~JsonWriter();
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    // A key is given inside an object and left empty inside an array.
    JsonWriter& beginObject(const std::string& key = {});
    JsonWriter& endObject();
    JsonWriter& beginArray(const std::string& key = {});
    JsonWriter& endArray();
    JsonWriter& value(const std::string& key, double v);
    JsonWriter& value(const std::string& key, long double v) { return value(key, static_cast<double>(v)); }
    JsonWriter& value(const std::string& key, int v) { return value(key, static_cast<long long>(v)); }
    JsonWriter& value(const std::string& key, long v) { return value(key, static_cast<long long>(v)); }
    JsonWriter& value(const std::string& key, long long v);
    JsonWriter& value(const std::string& key, bool v);
    JsonWriter& value(const std::string& key, const std::string& v);
    JsonWriter& value(const std::string& key, const char* v) { return value(key, std::string(v)); }
    JsonWriter& null(const std::string& key);
    // Array elements.
    JsonWriter& element(double v) { return value({}, v); }
    JsonWriter& element(const std::string& v) { return value({}, v); }

    // The document, indented by two spaces; texts that are not UTF-8 have
    // their bad bytes replaced.
    std::string str() const;

private:
    struct Tree;
    std::unique_ptr<Tree> tree_;
};

}  // namespace moonrig
