#include "browser/browser_manager.h"

#include <fcntl.h>
#include <unistd.h>

#include "base/log.h"
#include "base/text.h"
#include "browser/chrome_path.h"

namespace korvalune {
namespace {

using namespace std::chrono_literals;

/// Where --remote-debugging-pipe reads and writes.
constexpr int command_descriptor = 3;
constexpr int reply_descriptor = 4;

constexpr std::string_view error_log_name = "launch-errors.log";

constexpr const char* common_switches[] = {
    "--headless=new",
    "--remote-debugging-pipe",
    "--no-startup-window",
    "--window-size=1366,900",
    "--lang=en-US",
    "--hide-scrollbars",
    "--mute-audio",
    "--disable-blink-features=AutomationControlled",
    // A throwaway profile needs no set-up, no updates and none of the user's secrets.
    "--no-first-run",
    "--no-default-browser-check",
    "--disable-background-networking",
    "--disable-breakpad",
    "--disable-component-update",
    "--disable-component-extensions-with-background-pages",
    "--disable-default-apps",
    "--disable-extensions",
    "--disable-sync",
    "--disable-features=Translate,MediaRouter,OptimizationHints",
    "--password-store=basic",
    "--use-mock-keychain",
    // Every tab runs at full speed, and none keeps the pages that it has left.
    "--disable-background-timer-throttling",
    "--disable-backgrounding-occluded-windows",
    "--disable-renderer-backgrounding",
    "--disable-back-forward-cache",
    // A confined page's proxy carries neither, and nothing else may leave the page.
    "--disable-quic",
    "--webrtc-ip-handling-policy=disable_non_proxied_udp",
};

std::vector<std::string> switches_for(const BrowserRole& role, const Profile& profile) {
    std::vector<std::string> switches(std::begin(common_switches), std::end(common_switches));
    switches.emplace_back(role.marker);
    switches.push_back("--user-data-dir=" + profile.path().string());
    // Chrome refuses to start its sandbox as root.
    if (::geteuid() == 0) switches.emplace_back("--no-sandbox");
    return switches;
}

/// The last thing that Chrome printed usually says why it would not start.
std::string last_words(const fs::path& profile) {
    const std::string log = read_file(profile / error_log_name, 1 << 20).value_or("");
    const std::string_view line = split(trim(log), "\n").back();
    return line.empty() ? "" : fmt::format(" ({})", repair_utf8(first_characters(line, 200)));
}

}  // namespace

BrowserManager::BrowserManager(Profile profile, ChildProcess process,
                               std::shared_ptr<DevToolsConnection> connection)
    : profile_(std::move(profile)), process_(std::move(process)), connection_(std::move(connection)) {}

Result<BrowserManager> BrowserManager::launch(const BrowserRole& role,
                                              const std::optional<std::string>& chrome_path,
                                              const std::stop_token& stop) {
    const fs::path program = TRY(choose_chrome(chrome_path));
    Profile profile = TRY(Profile::create(role));
    Channel pipe = TRY(Channel::open());
    Channel wake = TRY(Channel::open());
    const FileDescriptor error_log(
        ::open((profile.path() / error_log_name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));

    Launch launch{program,
                  switches_for(role, profile),
                  {{pipe.theirs.get(), command_descriptor}, {pipe.theirs.get(), reply_descriptor}}};
    if (error_log) launch.descriptors.push_back({error_log.get(), STDERR_FILENO});
    // Whatever its profile, Chrome keeps its crash reports and caches in the user's own folders.
    launch.environment = {"XDG_CONFIG_HOME=" + (profile.path() / "config").string(),
                          "XDG_CACHE_HOME=" + (profile.path() / "cache").string()};
    ChildProcess process = TRY(explain(ChildProcess::start(launch), "Chrome launch failed: {}"));
    pipe.theirs.close();

    BrowserManager browser(std::move(profile), std::move(process),
                           std::make_shared<DevToolsConnection>(std::move(pipe.ours), std::move(wake), stop));
    if (const BrowserResult<> greeted = browser.greet(); !greeted) {
        return fail("Chrome launch failed: {}{}", greeted.error().message,
                    last_words(browser.profile_folder()));
    }
    return browser;
}

BrowserResult<> BrowserManager::greet() {
    const Json version = TRY(connection_->call("", "Browser.getVersion"));
    profile_.keep_socket_link();
    user_agent_ = replace_all(version["userAgent"].as_text().value_or(""), "HeadlessChrome", "Chrome");
    // A stranger's page must not put files into the user's Downloads folder.
    TRY(connection_->call("", "Browser.setDownloadBehavior", Json::object({{"behavior", "deny"}})));
    return {};
}

BrowserResult<Page> BrowserManager::new_page() {
    return present(Page::open(connection_));
}

BrowserResult<Page> BrowserManager::new_confined_page(GuardedProxy::Reach reach) {
    Result<std::shared_ptr<GuardedProxy>> proxy = GuardedProxy::start(reach);
    if (!proxy) return fail_with(BrowserError{BrowserError::Kind::Refused, proxy.error()});
    return present(Page::open(connection_, std::move(*proxy)));
}

BrowserResult<Page> BrowserManager::present(BrowserResult<Page> opened) const {
    Page page = TRY(std::move(opened));
    TRY(page.call("Emulation.setUserAgentOverride",
                  Json::object({{"userAgent", user_agent_}, {"acceptLanguage", "en-US,en"}})));
    return page;
}

void BrowserManager::shutdown(std::string_view label) {
    connection_->post("", "Browser.close", Json::object());
    const bool has_exited = process_.wait_until(deadline_in(2s), connection_->stop_token()).has_value();
    print_diagnostic("[BrowserLifecycle] {} label={}", has_exited ? "closed" : "killing", label);
}

Result<BrowserManager> launch_browser(const std::optional<std::string>& chrome_path,
                                      const std::stop_token& stop) {
    clean_up_stale_browsers(scanner_role, stop);
    Result<BrowserManager> first = BrowserManager::launch(scanner_role, chrome_path, stop);
    if (first) return first;
    print_diagnostic("Initial browser launch failed: {}. Retrying...", first.error());
    if (!sleep_for(800ms, stop)) return first;
    Result<BrowserManager> second = BrowserManager::launch(scanner_role, chrome_path, stop);
    if (second) return second;
    return fail("Failed to initialize browser (attempts: 2): first={}, second={}", first.error(),
                second.error());
}

}  // namespace korvalune
