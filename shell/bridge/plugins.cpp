/*
 * Runs the shell's own commands for the page. run_plugin_command checks the grant, finds the
 * handler in a table and lets it turn the JSON arguments into a call of a typed function. These
 * functions work on the bridge, the page or the store held in Plugins. The store must be loaded
 * before it is read, changed or saved, which loaded_store enforces.
 */
#include "shell/bridge/plugins.h"

#include "base/product.h"
#include "commands/command.h"
#include "shell/bridge/permissions.h"
#include "shell/config.h"
#include "shell/desktop/opener.h"

namespace korvalune::shell {
namespace {

/// The page has one store, so one handle.
constexpr int64_t store_handle = 1;

std::string version(Plugins&) {
    return std::string(product_version);
}

Result<> open_in_default_application(Plugins&, const std::string& url) {
    return open_url(url);
}

Result<> set_webview_zoom(Plugins& plugins, double factor) {
    // The web engine would ignore any other factor without a word.
    if (factor < 0.25 || factor > 5) return fail("The zoom factor must be between 0.25 and 5");
    plugins.page.setZoomFactor(factor);
    return {};
}

int64_t listen(Plugins& plugins, const std::string& event) {
    return plugins.bridge.add_listener(event);
}

// An id that is unknown or already removed succeeds too, as erasing it changes nothing.
Result<> unlisten(Plugins& plugins, int64_t listener_id) {
    plugins.bridge.remove_listener(listener_id);
    return {};
}

Result<int64_t> load_store(Plugins& plugins, const std::string& path) {
    // The path is only compared, not opened: the store already holds the path of its file.
    if (path != config::store_file_name) return fail("Not allowed to open the store {}", path);
    // A second load succeeds without reading the file again, so values that were set but not yet
    // saved are kept.
    TRY(plugins.store.load());
    return store_handle;
}

// The pointer refers to the store inside `plugins`. Even the right handle is refused until a load
// has succeeded.
Result<KeyValueStore*> loaded_store(Plugins& plugins, int64_t handle) {
    if (handle != store_handle || !plugins.store.is_loaded())
        return fail("No store has the handle {}", handle);
    return &plugins.store;
}

Result<Json> get_from_store(Plugins& plugins, int64_t handle, const std::string& key) {
    return TRY(loaded_store(plugins, handle))->get(key);
}

Result<> set_in_store(Plugins& plugins, int64_t handle, const std::string& key, const Json& value) {
    TRY(loaded_store(plugins, handle))->set(key, value);
    return {};
}

Result<> save_store(Plugins& plugins, int64_t handle) {
    return TRY(loaded_store(plugins, handle))->save();
}

using Handler = std::function<Result<std::string>(Plugins&, const Json&)>;

/// Arguments are read by the same rules as those of the application's commands.
template <class Answer, class... Parameters, class... Keys>
std::pair<std::string_view, Handler> row(std::string_view name, Answer (*function)(Plugins&, Parameters...),
                                         Keys... keys) {
    // The keys name the JSON members for the parameters after Plugins&, in the same order: for
    // set_in_store, "rid" gives the handle, followed by "key" and "value".
    return {name, [=](Plugins& plugins, const Json& arguments) {
                const auto call = [&](auto&&... values) { return function(plugins, std::move(values)...); };
                return detail::call_with_arguments<Parameters...>(name, arguments, call, keys...);
            }};
}

}  // namespace

Result<std::string> run_plugin_command(Plugins& plugins, std::string_view name, const Json& arguments) {
    static const std::map<std::string_view, Handler> handlers{
        row("plugin:app|version", version),
        row("plugin:event|listen", listen, "event"),
        row("plugin:event|unlisten", unlisten, "eventId"),
        row("plugin:opener|open_url", open_in_default_application, "url"),
        row("plugin:store|load", load_store, "path"),
        row("plugin:store|get", get_from_store, "rid", "key"),
        row("plugin:store|set", set_in_store, "rid", "key", "value"),
        row("plugin:store|save", save_store, "rid"),
        row("plugin:webview|set_webview_zoom", set_webview_zoom, "value"),
    };
    // The grant is checked first, so an ungranted name gets this answer whether or not a handler
    // exists. "plugin:dialog|open" is granted but has no row, so it ends in "not found" below.
    if (!is_granted(name)) return fail("Command {} not allowed by ACL", name);
    const auto handler = handlers.find(name);
    if (handler == handlers.end()) return fail("Command {} not found", name);
    return handler->second(plugins, arguments);
}

}  // namespace korvalune::shell
