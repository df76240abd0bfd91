#pragma once

#include <functional>
#include <string>
#include <vector>

#include "mutator.h"

namespace korvalune::test {

using Seeds = std::vector<std::string>;
using Target = std::function<void(const std::string& input)>;

/// Gives the target one made-up input after another, until it fails an expectation, throws, hangs or crashes.
///
/// | variable                 | meaning                                                                |
/// | ------------------------ | ---------------------------------------------------------------------- |
/// | KORVALUNE_FUZZ_SECONDS   | for how long; without it, a few rounds                                 |
/// | KORVALUNE_FUZZ_SEED      | the same seed makes the same choices                                   |
/// | KORVALUNE_FUZZ_LAST      | a file that holds the input being tried, and so the one that failed    |
void fuzz(const std::function<std::string(Mutator&)>& make_input, const Target& target);

/// With the seeds, damaged.
void fuzz_bytes(const Seeds& seeds, const Target& target);

/// With JSON texts that differ from the seeds in their values and shape, and now and then in their bytes.
void fuzz_json(const std::vector<Json>& seeds, const Target& target);

}  // namespace korvalune::test
