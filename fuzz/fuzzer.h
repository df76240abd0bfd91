#pragma once

#include <functional>
#include <string>
#include <vector>

#include "mutator.h"

namespace korvalune::test {

using Seeds = std::vector<std::string>;
using Target = std::function<void(const std::string& input)>;

/// Gives the target one input after another, until it fails an expectation, throws, hangs or crashes. Each
/// target is a test named Fuzz.<Name>, and its inputs come in one of three ways:
///
/// - As a test, it first tries every input kept under fuzz/findings/<Name> and fuzz/corpus/<Name>, then
/// made-up
///   ones for a few rounds, or for as long as KORVALUNE_FUZZ_SECONDS says.
/// - With KORVALUNE_LIBFUZZER set, in a build for libFuzzer (scripts/fuzz), libFuzzer gives them, steered by
///   coverage; the test's command line is libFuzzer's, which ignores the --gtest_ options.
/// - With KORVALUNE_FUZZ_CORPUS set to a folder, it writes the seeds and some made-up inputs there, as files
///   that libFuzzer can start from, and tries none.
///
/// | variable                 | meaning                                                                |
/// | ------------------------ | ---------------------------------------------------------------------- |
/// | KORVALUNE_FUZZ_SECONDS   | for how long a test makes up inputs; without it, a few rounds          |
/// | KORVALUNE_FUZZ_SEED      | the same seed makes the same choices                                   |
/// | KORVALUNE_FUZZ_LAST      | a file that holds the input being tried, and so the one that failed    |
void fuzz(const std::function<std::string(Mutator&)>& make_input, const Target& target);

/// With the seeds, damaged. What libFuzzer gives is the input itself.
void fuzz_bytes(const Seeds& seeds, const Target& target);

/// With JSON texts that differ from the seeds in their values and shape, and now and then in their bytes.
/// What libFuzzer gives is the text itself.
void fuzz_json(const std::vector<Json>& seeds, const Target& target);

}  // namespace korvalune::test
