#include <gmock/gmock.h>
#include <zlib.h>

#include "base/png.h"
#include "fuzzer.h"
#include "reports/pipeline/image_tool/conversion.h"
#include "support/pictures.h"

namespace korvalune::test {
namespace {

/// A decoder turns back at a wrong checksum, before it meets the damage.
void mend_checksums(std::string& png) {
    for (size_t chunk = 8; chunk + 12 <= png.size();) {
        auto* const bytes = reinterpret_cast<Bytef*>(&png[chunk]);
        const uInt length = uInt{bytes[0]} << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
        if (length > png.size() - chunk - 12) return;
        const uLong checksum = crc32(0, bytes + 4, length + 4);
        for (size_t index = 0; index < 4; ++index) {
            bytes[8 + length + index] = static_cast<Bytef>(checksum >> (24 - 8 * index));
        }
        chunk += length + 12;
    }
}

TEST(Fuzz, Images) {
    const Seeds seeds = {plain_picture(".png", 16, 9), plain_picture(".png", 1300, 2, {0, 0, 200, 128}),
                         plain_picture(".jpg", 16, 9), plain_picture(".jpg", 8, 1300, {200, 30, 30}, 6)};
    const auto make_picture = [&](Mutator& mutator) {
        std::string bytes = mutator.pick(seeds);
        if (mutator.one_in(4)) return mutator.damage(bytes, mutator.pick(seeds));
        // Changed in place, so that the lengths in the file stay right.
        do {
            bytes[mutator.below(bytes.size())] =
                static_cast<char>(mutator.below(mutator.one_in(2) ? 17 : 256));
        } while (mutator.one_in(2));
        if (has_png_signature(bytes)) mend_checksums(bytes);
        return bytes;
    };
    // Here, and not in the tool's own process, a fault of the conversion is seen and not taken for a refusal.
    ASSERT_TRUE(start_conversion("fuzz"));
    fuzz(make_picture, [](const std::string& bytes) {
        if (has_png_signature(bytes)) {
            const Result<std::string> png = convert_to_png(bytes, 8);
            EXPECT_TRUE(!png || has_png_signature(*png));
        }
        const Result<std::string> jpeg = convert_to_jpeg(bytes, 1280);
        if (!jpeg) return;
        const std::string description = describe_picture(*jpeg);
        ASSERT_THAT(description, testing::StartsWith("jpeg "));
        EXPECT_LE(std::stoi(description.substr(5)), 1280);
    });
}

}  // namespace
}  // namespace korvalune::test
