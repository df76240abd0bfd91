#include <cstdlib>
#include <vector>

#include <gmock/gmock.h>
#include <unistd.h>

#include "base/random.h"
#include "support/paths.h"

namespace korvalune::test {
namespace {

/// Gives each test an empty HOME and TMPDIR.
class FreshFolders : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        // Short, because Chrome puts a socket in there and socket paths are.
        root_.emplace("/tmp/korvalune-test-" + random_hex(4));
        for (const auto& [variable, name] : {std::pair("HOME", "home"), std::pair("TMPDIR", "tmp")}) {
            fs::create_directories(root_->path() / name);
            ::setenv(variable, (root_->path() / name).c_str(), 1);
        }
        for (const char* variable :
             {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            ::unsetenv(variable);
        }
    }

    void OnTestEnd(const testing::TestInfo&) override { root_.reset(); }

    std::optional<TemporaryPath> root_;
};

/// The thread sanitizer reads its options as a program starts, so this must come before the restart; the
/// helper programs that the tests run inherit them.
void suppress_races_in_picture_libraries() {
    const std::string own = "suppressions=" + (tests_folder() / "support/thread_sanitizer.supp").string();
    const char* const given = std::getenv("TSAN_OPTIONS");
    ::setenv("TSAN_OPTIONS", given == nullptr ? own.c_str() : (own + ":" + given).c_str(), 1);
}

/// Starts this program again inside tests/support/isolate. Returns only if that fails.
int restart_isolated(int argc, char** argv) {
    suppress_races_in_picture_libraries();
    std::string script = tests_folder() / "support/isolate";
    std::vector<char*> command(argv, argv + argc + 1);
    command.insert(command.begin(), script.data());
    ::execv(script.c_str(), command.data());
    std::perror(script.c_str());
    return EXIT_FAILURE;
}

}  // namespace
}  // namespace korvalune::test

int main(int argc, char** argv) {
    if (std::getenv("KORVALUNE_TEST_ISOLATED") == nullptr)
        return korvalune::test::restart_isolated(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new korvalune::test::FreshFolders);
    return RUN_ALL_TESTS();
}
