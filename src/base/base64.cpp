/*
 * Converts between bytes and Base64 with OpenSSL's block coders, which work in groups of three
 * bytes and four symbols. The code here sizes the buffers, checks the text and removes the
 * padding.
 */
#include "base/base64.h"

#include <openssl/evp.h>

#include "base/text.h"

namespace korvalune {
namespace {

using BlockCoder = int (*)(unsigned char*, const unsigned char*, int);

// The coder's own count is not used, so output_size must be exact.
std::string run_coder(BlockCoder coder, std::string_view input, size_t output_size) {
    std::string output(output_size, '\0');  // The encoder's final NUL lands on the string's own.
    coder(reinterpret_cast<unsigned char*>(output.data()),
          reinterpret_cast<const unsigned char*>(input.data()), static_cast<int>(input.size()));
    return output;
}

}  // namespace

std::string encode_base64(std::string_view bytes) {
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 symbols.
    return run_coder(EVP_EncodeBlock, bytes, (bytes.size() + 2) / 3 * 4);
}

Result<std::string> decode_base64(std::string_view text) {
    const size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
    // Checked here because EVP_DecodeBlock itself tolerates white space around the text. An '='
    // before the final padding fails as a symbol.
    for (size_t offset = 0; offset < text.size() - padding; ++offset) {
        const auto symbol = static_cast<unsigned char>(text[offset]);
        if (!is_ascii_letter_or_digit(symbol) && symbol != '+' && symbol != '/') {
            return fail("Invalid symbol {}, offset {}.", static_cast<int>(symbol), offset);
        }
    }
    if (text.size() % 4 != 0) return fail("Invalid padding");

    std::string bytes = run_coder(EVP_DecodeBlock, text, text.size() / 4 * 3);
    // The decoder turns padding into zero bytes: "QQ==" gives 'A' and two zeros, of which the two
    // are cut off.
    bytes.resize(bytes.size() - padding);
    return bytes;
}

std::string data_url(std::string_view media_type, std::string_view bytes) {
    return fmt::format("data:{};base64,{}", media_type, encode_base64(bytes));
}

}  // namespace korvalune
