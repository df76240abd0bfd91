#pragma once

#include <optional>
#include <string_view>

#include "base/files.h"
#include "base/json.h"

namespace korvalune::shell {

/// The page's small store file: one JSON object. For one thread at a time.
class KeyValueStore {
public:
    explicit KeyValueStore(fs::path file) : file_(std::move(file)) {}

    /// Reads the file, the first time only. A missing or damaged file reads as empty; one that cannot be read
    /// is an error, so that a later save does not replace it.
    Result<> load();
    bool is_loaded() const { return values_.has_value(); }

    /// These need a loaded store. A value stays in memory until it is saved.
    const Json& get(std::string_view key) const { return values_.value()[key]; }
    void set(std::string_view key, Json value) { values_.value().set(key, std::move(value)); }
    Result<> save() const;

private:
    fs::path file_;
    std::optional<Json> values_;
};

}  // namespace korvalune::shell
