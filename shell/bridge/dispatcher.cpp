/*
 * Sends a call either to the shell's own commands, answered at once, or to the application's,
 * which need the AppState given to open. Arguments are parsed just before the command runs, and a
 * parse error becomes the reply.
 */
#include "shell/bridge/dispatcher.h"

#include "commands/table.h"
#include "shell/bridge/permissions.h"

namespace korvalune::shell {
namespace {

/// `run` is `run_command` or `run_plugin_command`.
template <class Context, class Run>
Result<std::string> run_call(Run run, Context& context, const Bridge::Call& call) {
    const auto arguments = Json::parse(call.arguments_json);
    if (!arguments) return fail("invalid args for command `{}`: {}", call.name, arguments.error());
    return run(context, call.name, *arguments);
}

}  // namespace

void Dispatcher::dispatch(Bridge::Call call) {
    if (is_plugin_command(call.name)) return call.reply(run_call(run_plugin_command, plugins_, call));
    if (app_ == nullptr) return held_back_.push_back(std::move(call));

    const Command* const command = find_command(call.name);
    // The work owns the call and its reply, since it may run in the pool after dispatch has
    // returned.
    auto work = [app = app_, call = std::move(call)] { call.reply(run_call(run_command, *app, call)); };
    if (command != nullptr && command->runs == Command::Runs::InPool) {
        pool_.start(std::move(work));
    } else {
        work();
    }
}

void Dispatcher::open(AppState& app) {
    app_ = &app;
    // With app_ already set, dispatch takes these calls in arrival order instead of holding them
    // again.
    for (Bridge::Call& call : std::exchange(held_back_, {})) {
        dispatch(std::move(call));
    }
}

}  // namespace korvalune::shell
