#include "fuzzer.h"

#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "base/deadline.h"
#include "base/files.h"
#include "base/text.h"
#include "support/paths.h"

#ifdef KORVALUNE_LIBFUZZER
extern "C" int LLVMFuzzerRunDriver(int* argc, char*** argv,
                                   int (*callback)(const uint8_t* data, size_t size));
#endif

namespace korvalune::test {
namespace {

constexpr size_t rounds_as_a_test = 50;
constexpr size_t made_up_seeds = 24;
/// A made-up input larger than this is not worth a place in the repository.
constexpr size_t max_seed_bytes = 64 << 10;
constexpr unsigned hang_seconds = 60;

/// How a target's inputs come about.
struct Inputs {
    /// Makes one up from the mutator's choices.
    std::function<std::string(Mutator&)> make;
    /// What a file or libFuzzer gives is the input itself, or the choices that make one.
    bool given_as_choices = false;
    Seeds seeds;

    std::string from_bytes(std::string_view bytes) const {
        if (!given_as_choices) return std::string(bytes);
        Mutator mutator(bytes);
        return make(mutator);
    }

    /// What a file keeps of an input that was made up.
    std::string kept(const Mutator& mutator, const std::string& input) const {
        return given_as_choices ? mutator.choices() : input;
    }
};

unsigned number_from(const char* variable) {
    return static_cast<unsigned>(std::stoul(environment_variable(variable).value_or("0")));
}

std::string target_name() {
    return testing::UnitTest::GetInstance()->current_test_info()->name();
}

/// Files are named by their bytes, as libFuzzer names its own, so that the same input is kept once.
std::string name_of(std::string_view bytes) {
    return fmt::format("{:016x}", fingerprint(bytes));
}

void try_input(const Target& target, const std::string& input, const std::optional<std::string>& last,
               std::string_view kept) {
    if (last) std::ofstream(*last, std::ios::binary) << kept;
    ::alarm(hang_seconds);
    EXPECT_NO_THROW(target(input));
    ::alarm(0);
}

/// The inputs that once made this target fail, and those that libFuzzer found worth keeping.
void try_kept_inputs(const Inputs& inputs, const Target& target, const std::optional<std::string>& last) {
    size_t tried = 0;
    for (const char* folder : {"findings", "corpus"}) {
        const fs::path kept = tests_folder().parent_path() / "fuzz" / folder / target_name();
        if (!fs::is_directory(kept)) continue;
        std::vector<fs::path> files{fs::directory_iterator(kept), fs::directory_iterator()};
        std::ranges::sort(files);
        for (const fs::path& file : files) {
            const std::string bytes = read_file(file).value();
            try_input(target, inputs.from_bytes(bytes), last, bytes);
            if (testing::Test::HasFailure()) {
                ADD_FAILURE() << "The kept input " << file << " fails";
                return;
            }
            ++tried;
        }
    }
    fmt::print("{} kept inputs tried\n", tried);
}

void make_up_inputs(const Inputs& inputs, const Target& target, const std::optional<std::string>& last) {
    const unsigned seed = number_from("KORVALUNE_FUZZ_SEED");
    const Deadline end = deadline_in(std::chrono::seconds(number_from("KORVALUNE_FUZZ_SECONDS")));
    size_t rounds = 0;
    for (; (rounds < rounds_as_a_test || !has_passed(end)) && !testing::Test::HasFailure(); ++rounds) {
        Mutator mutator(seed * 1000003u + static_cast<unsigned>(rounds));
        const std::string input = inputs.make(mutator);
        try_input(target, input, last, inputs.kept(mutator, input));
    }
    fmt::print("{} inputs tried\n", rounds);
}

void write_corpus(const Inputs& inputs, const fs::path& folder) {
    fs::create_directories(folder);
    Seeds written = inputs.given_as_choices ? Seeds() : inputs.seeds;
    for (unsigned round = 0; round < made_up_seeds; ++round) {
        Mutator mutator(round);
        const std::string input = inputs.make(mutator);
        if (input.size() <= max_seed_bytes) written.push_back(inputs.kept(mutator, input));
    }
    for (const std::string& bytes : written)
        ASSERT_TRUE(write_file(folder / name_of(bytes), bytes));
}

#ifdef KORVALUNE_LIBFUZZER
const Inputs* fuzzed_inputs = nullptr;
const Target* fuzzed_target = nullptr;

int try_given_input(const uint8_t* data, size_t size) {
    const std::string input = fuzzed_inputs->from_bytes({reinterpret_cast<const char*>(data), size});
    EXPECT_NO_THROW((*fuzzed_target)(input));
    // A failed expectation is a finding like a crash, and libFuzzer keeps the input of either.
    if (testing::Test::HasFailure()) std::abort();
    return 0;
}

/// Hands this process's command line to libFuzzer, which runs until it is done and then ends the process.
void run_libfuzzer(const Inputs& inputs, const Target& target) {
    fuzzed_inputs = &inputs;
    fuzzed_target = &target;
    std::string command_line = read_file("/proc/self/cmdline").value();
    std::vector<char*> arguments;
    for (size_t start = 0; start < command_line.size(); start = command_line.find('\0', start) + 1) {
        arguments.push_back(command_line.data() + start);
    }
    arguments.push_back(nullptr);
    int count = static_cast<int>(arguments.size() - 1);
    char** values = arguments.data();
    LLVMFuzzerRunDriver(&count, &values, try_given_input);
}
#endif

void run(const Inputs& inputs, const Target& target) {
    if (const auto folder = environment_variable("KORVALUNE_FUZZ_CORPUS")) {
        return write_corpus(inputs, fs::path(*folder) / target_name());
    }
#ifdef KORVALUNE_LIBFUZZER
    if (environment_variable("KORVALUNE_LIBFUZZER")) return run_libfuzzer(inputs, target);
#endif
    const std::optional<std::string> last = environment_variable("KORVALUNE_FUZZ_LAST");
    try_kept_inputs(inputs, target, last);
    if (!testing::Test::HasFailure()) make_up_inputs(inputs, target, last);
}

}  // namespace

void fuzz(const std::function<std::string(Mutator&)>& make_input, const Target& target) {
    run({.make = make_input, .given_as_choices = true}, target);
}

void fuzz_bytes(const Seeds& seeds, const Target& target) {
    run({.make = [&](Mutator& mutator) { return mutator.damage(mutator.pick(seeds), mutator.pick(seeds)); },
         .seeds = seeds},
        target);
}

void fuzz_json(const std::vector<Json>& seeds, const Target& target) {
    Seeds texts;
    for (const Json& seed : seeds)
        texts.push_back(seed.dump());
    run({.make =
             [&](Mutator& mutator) {
                 const std::string text = mutator.distort(mutator.pick(seeds)).dump();
                 return mutator.one_in(5) ? mutator.damage(text, text) : text;
             },
         .seeds = texts},
        target);
}

}  // namespace korvalune::test
