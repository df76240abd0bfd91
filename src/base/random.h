#pragma once

#include <cstdint>
#include <string>

/// All of these draw on the cryptographically secure source, from any thread.
namespace korvalune {

/// A version 4 UUID, hyphenated and in lower case.
std::string new_uuid();
/// That many random bytes, as lower-case hexadecimal.
std::string random_hex(size_t byte_count);
/// Both ends included; `low` when `high` is not above it.
uint64_t random_between(uint64_t low, uint64_t high);

}  // namespace korvalune
