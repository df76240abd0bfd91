/*
 * Draws bytes from OpenSSL and shapes them into UUIDs, hexadecimal text and numbers within a
 * range; a failed draw throws, so no caller gets unfilled bytes.
 */
#include "base/random.h"

#include <stdexcept>
#include <vector>

#include <fmt/format.h>
#include <openssl/rand.h>

namespace korvalune {
namespace {

std::vector<unsigned char> random_bytes(size_t count) {
    std::vector<unsigned char> bytes(count);
    if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) {
        throw std::runtime_error("the system's random source failed");
    }
    return bytes;
}

std::string to_hex(const std::vector<unsigned char>& bytes) {
    return fmt::format("{:02x}", fmt::join(bytes, ""));
}

}  // namespace

std::string new_uuid() {
    auto bytes = random_bytes(16);
    // Keeps the low four bits and sets the high ones to 4: 0xAB becomes 0x4B.
    bytes[6] = (bytes[6] & 0x0F) | 0x40;  // version
    bytes[8] = (bytes[8] & 0x3F) | 0x80;  // variant
    std::string text = to_hex(bytes);
    // The positions count the hyphens already inserted, so they must ascend.
    for (const size_t hyphen : {8, 13, 18, 23}) {
        text.insert(hyphen, 1, '-');
    }
    return text;
}

std::string random_hex(size_t byte_count) {
    return to_hex(random_bytes(byte_count));
}

uint64_t random_between(uint64_t low, uint64_t high) {
    if (high <= low) return low;
    uint64_t number = 0;
    for (const unsigned char byte : random_bytes(sizeof number)) {
        number = number << 8 | byte;
    }
    const uint64_t span = high - low;
    // Over the full range, span + 1 would wrap to 0 and the remainder would divide by zero.
    return span == UINT64_MAX ? number : low + number % (span + 1);
}

}  // namespace korvalune
