#include "shell/run.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <thread>

#include "base/deadline.h"
#include "base/log.h"
#include "shell/application.h"
#include "shell/config.h"
#include "shell/desktop/folders.h"
#include "shell/page/web_engine.h"
#include "shell/shell.h"
#include "shell/single_instance.h"

namespace korvalune::shell {
namespace {

constexpr std::chrono::seconds quit_limit{2};

/// Ends the process if it is still alive when the limit has passed. That is safe: the store survives a kill,
/// and the browsers end with their pipes.
std::jthread end_process_if_stuck(int status) {
    return std::jthread([status](const std::stop_token& finished) {
        if (!sleep_for(quit_limit, finished)) return;
        log_warning("[Shutdown] Work was still running {} seconds after the quit", quit_limit.count());
        std::_Exit(status);
    });
}

Result<int> run_event_loop(bool started_minimized) {
    const ServiceUrls urls = TRY(ServiceUrls::from_environment());
    const Folders folders = TRY(find_folders());
    TRY(explain(create_folder(folders.data, FileAccess::OwnerOnly), "Failed to get app data directory: {}"));

    const auto instance = TRY(SingleInstance::claim(folders.data));
    if (!instance) return EXIT_SUCCESS;

    std::jthread watchdog;  // Outlives the shell, whose destruction it limits.
    Shell shell(folders, urls);
    instance->on_second_launch([&] { shell.show_main_window(); });
    shell.start(started_minimized);

    const int status = Application::exec();
    instance->stop_answering();
    watchdog = end_process_if_stuck(status);
    return status;
}

}  // namespace

int run(int argc, char** argv) {
    const bool started_minimized = std::ranges::count(std::span(argv, argc), config::minimized_argument) > 0;
    prepare_web_engine();
    const Application application(argc, argv);

    const Result<int> status = run_event_loop(started_minimized);
    if (!status) show_fatal_error_dialog(status.error());
    return status.value_or(EXIT_FAILURE);
}

}  // namespace korvalune::shell
