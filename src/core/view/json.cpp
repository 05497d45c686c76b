#include "view/json.h"

#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

namespace moonrig {

using Json = nlohmann::ordered_json;

struct JsonWriter::Tree {
    Json root;
    // The containers still open, innermost last. A pointer stays valid while
    // its container is open: only the innermost one grows.
    std::vector<Json*> open;

    // Where the next value goes: under `key` in an open object, at the end of
    // an open array, or the document itself.
    Json& slot(const std::string& key) {
        if (open.empty()) return root;
        Json& c = *open.back();
        if (c.is_array()) return c.emplace_back(nullptr);
        return c[key];
    }
};

JsonWriter::JsonWriter() : tree_(std::make_unique<Tree>()) {}
JsonWriter::~JsonWriter() = default;

JsonWriter& JsonWriter::beginObject(const std::string& key) {
    Json& j = tree_->slot(key);
    j = Json::object();
    tree_->open.push_back(&j);
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    tree_->open.pop_back();
    return *this;
}

JsonWriter& JsonWriter::beginArray(const std::string& key) {
    Json& j = tree_->slot(key);
    j = Json::array();
    tree_->open.push_back(&j);
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    tree_->open.pop_back();
    return *this;
}

JsonWriter& JsonWriter::value(const std::string& key, double v) {
    // JSON has no infinities; a non-finite result is a fault elsewhere.
    tree_->slot(key) = std::isfinite(v) ? Json(v) : Json(nullptr);
    return *this;
}

JsonWriter& JsonWriter::value(const std::string& key, long long v) {
    tree_->slot(key) = v;
    return *this;
}

JsonWriter& JsonWriter::value(const std::string& key, bool v) {
    tree_->slot(key) = v;
    return *this;
}

JsonWriter& JsonWriter::value(const std::string& key, const std::string& v) {
    tree_->slot(key) = v;
    return *this;
}

JsonWriter& JsonWriter::null(const std::string& key) {
    tree_->slot(key) = nullptr;
    return *this;
}

std::string JsonWriter::str() const {
    return tree_->root.dump(2, ' ', false, Json::error_handler_t::replace);
}

}  // namespace moonrig
