/*
 * Keeps the store as one JSON object in memory, read once by load and written back whole by save.
 */
#include "shell/bridge/key_value_store.h"

namespace korvalune::shell {

Result<> KeyValueStore::load() {
    if (is_loaded()) return {};
    std::error_code error;
    // If the check itself fails, the file counts as existing, so that reading it reports the
    // error.
    const bool is_new = !fs::exists(file_, error) && !error;
    const auto stored =
        Json::parse(is_new ? "" : TRY(explain(read_file(file_), "Couldn't read the store: {}")));
    values_ = stored && stored->is_object() ? *stored : Json::object();
    return {};
}

Result<> KeyValueStore::save() const {
    return explain(write_file(file_, values_.value().dump(), FileAccess::OwnerOnly),
                   "Couldn't save the store: {}");
}

}  // namespace korvalune::shell
