#include "fuzzer.h"

#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "base/deadline.h"
#include "base/files.h"

namespace korvalune::test {
namespace {

constexpr size_t rounds_as_a_test = 50;
constexpr unsigned hang_seconds = 60;

unsigned number_from(const char* variable) {
    return static_cast<unsigned>(std::stoul(environment_variable(variable).value_or("0")));
}

}  // namespace

void fuzz(const std::function<std::string(Mutator&)>& make_input, const Target& target) {
    Mutator mutator(number_from("KORVALUNE_FUZZ_SEED"));
    const Deadline end = deadline_in(std::chrono::seconds(number_from("KORVALUNE_FUZZ_SECONDS")));
    const std::optional<std::string> last = environment_variable("KORVALUNE_FUZZ_LAST");

    size_t rounds = 0;
    for (; (rounds < rounds_as_a_test || !has_passed(end)) && !testing::Test::HasFailure(); ++rounds) {
        const std::string input = make_input(mutator);
        if (last) std::ofstream(*last, std::ios::binary) << input;
        ::alarm(hang_seconds);
        EXPECT_NO_THROW(target(input));
    }
    ::alarm(0);
    fmt::print("{} inputs tried\n", rounds);
}

void fuzz_bytes(const Seeds& seeds, const Target& target) {
    fuzz([&](Mutator& mutator) { return mutator.damage(mutator.pick(seeds), mutator.pick(seeds)); }, target);
}

void fuzz_json(const std::vector<Json>& seeds, const Target& target) {
    fuzz(
        [&](Mutator& mutator) {
            const std::string text = mutator.distort(mutator.pick(seeds)).dump();
            return mutator.one_in(5) ? mutator.damage(text, text) : text;
        },
        target);
}

}  // namespace korvalune::test
