/*
 * Feeds hostile names, links and pictures to the asset store and the two picture functions, all
 * under the test's home folder. The asset checks look at both the error and what is left on disk.
 * The picture checks separate two outcomes: decode_downscale_jpeg refuses bad input with a reason,
 * while downscale_png_for_inline hands it back unchanged.
 */
#include "reports/pipeline/assets.h"
#include "reports/pipeline/images.h"
#include "support/paths.h"
#include "support/pictures.h"
#include "support/results.h"

namespace korvalune::test {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

/// A PNG with chunks of that type and size after its header.
std::string with_chunks(const char* type, uint32_t size, int count) {
    // A PNG chunk starts with its length as four bytes, highest first; the first is fixed at 0, so
    // size must stay below 2^24. For 70,000 the bytes are 0, 1, 0x11, 0x70.
    std::string chunk = {0, static_cast<char>(size >> 16), static_cast<char>(size >> 8),
                         static_cast<char>(size)};
    // The four extra zero bytes fill the place of the checksum, which is not computed.
    chunk += type + std::string(size + 4, '\0');
    std::string png = plain_picture(".png", 4, 4);
    for (; count > 0; --count) {
        // Offset 33 is the end of the header: 8 signature bytes and a 25-byte IHDR chunk.
        png.insert(33, chunk);
    }
    return png;
}

TEST(Assets, NoNameOrLinkLeadsOutOfTheReportsFolder) {
    for (const char* id : {"", "..", "a/b", "a_b"}) {
        EXPECT_THAT(error_of(write_asset(home(), id, "grid.png", "x")), StartsWith("invalid report id"));
    }
    for (const char* name : {"../grid.png", "Grid.png", ".png", "a.b.png", "grid.gif"}) {
        EXPECT_THAT(error_of(write_asset(home(), "id", name, "x")), StartsWith("invalid asset name"));
    }
    // A refused name must fail before a folder is made, so checking the messages alone would not
    // be enough.
    EXPECT_TRUE(fs::is_empty(home()));

    must(write_asset(home(), "id", "grid.png", "x"));
    // The write above has created reports/id, which the link needs. Its target does not exist yet,
    // so a write that followed the link would create it.
    fs::create_symlink(home() / "outside", home() / "reports/id/link.png");
    EXPECT_FALSE(write_asset(home(), "id", "link.png", "x"));
    EXPECT_FALSE(fs::exists(home() / "outside"));
    // With the target in place the link resolves to a real file, and asset_path has to refuse it
    // for where it leads.
    must(write_file(home() / "outside", "secret"));
    EXPECT_THAT(error_of(asset_path(home(), "id", "link.png")), HasSubstr("escaped the report dir"));
}

TEST(Images, ASuppliedPictureIsStoredUprightOpaqueAndSmall) {
    // Halving 1441 gives 720.5, stored as 720; 2 rows at 1280/8000 would be 0.32, so a height of 1
    // is kept. The last picture is 2000 tall once turned and is not shrunk, as the limit is on the
    // width.
    const std::pair<std::string, const char*> cases[] = {
        {plain_picture(".png", 2560, 1441, {0, 0, 0, 0}), "jpeg 1280x720 255,255,255"},
        {plain_picture(".png", 8000, 2, {0, 0, 0}), "jpeg 1280x1 0,0,0"},
        {plain_picture(".jpg", 2000, 1000, {0, 0, 0}, 6), "jpeg 1000x2000 0,0,0"},
    };
    for (const auto& [bytes, stored] : cases) {
        EXPECT_EQ(describe_picture(must(decode_downscale_jpeg(bytes))), stored);
    }
}

TEST(Images, BrokenAndOversizedOnesAreRefused) {
    const std::string whole = plain_picture(".png", 600, 600);
    const std::string jpeg = plain_picture(".jpg", 600, 600);
    // The side and pixel limits are separate: 8001x10 has few pixels, and 6000x6000 keeps each
    // side under 8000. Five iTXt chunks of 60,000 bytes come to 300,000, though each is smaller
    // than the iCCP one.
    const std::pair<std::string, const char*> cases[] = {
        {plain_picture(".png", 8001, 10), "is 8001x10px; each side must be at most 8000px"},
        {plain_picture(".jpg", 6000, 6000), "is 6000x6000px (36000000 pixels)"},
        {with_chunks("iCCP", 70'000, 1), "carries oversized"},
        {with_chunks("iTXt", 60'000, 5), "carries oversized"},
        {whole.substr(0, whole.size() / 2), "is not a decodable PNG or JPEG image"},
        {jpeg.substr(0, jpeg.size() / 2), "is not a decodable PNG or JPEG image"},
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="9" height="9"/>)",
         "is not a decodable PNG or JPEG image"},
    };
    for (const auto& [bytes, error] : cases) {
        EXPECT_THAT(error_of(decode_downscale_jpeg(bytes)), StartsWith(error));
    }
}

TEST(Images, APictureThatEndsEarlyOrLacksRowsIsRefusedWithTheDecodersReason) {
    const std::string whole = noisy_png(50, 50);
    const std::string wide = noisy_png(1600, 40);
    // The uncut picture has to decode, or the refusals below would prove nothing about the cuts.
    // Ten characters cover the format and size and leave out the colour.
    EXPECT_EQ(describe_picture(must(decode_downscale_jpeg(whole))).substr(0, 10), "jpeg 50x50");
    const std::pair<const char*, std::string> cases[] = {
        {"cut after 60 bytes", whole.substr(0, 60)},
        {"cut after 100 bytes", whole.substr(0, 100)},
        {"cut in its last row", whole.substr(0, whole.size() - 40)},
        {"10 of its 50 rows", noisy_png(50, 50, 10)},
        {"a wide one cut short", wide.substr(0, wide.size() / 2)},
    };
    for (const auto& [name, bytes] : cases) {
        const std::string error = error_of(decode_downscale_jpeg(bytes));
        EXPECT_THAT(error, StartsWith("is not a decodable PNG or JPEG image: ")) << name;
        // A text longer than the prefix shows that a reason follows it.
        EXPECT_GT(error.size(), std::string_view("is not a decodable PNG or JPEG image: ").size()) << name;
        // Shrunk for a page, it is left as it is.
        EXPECT_TRUE(downscale_png_for_inline(bytes, 20) == bytes) << name;
    }
}

TEST(Images, OnlyASoundWidePngIsShrunkForInlining) {
    const std::string wide = plain_picture(".png", 2400, 1800);
    EXPECT_EQ(describe_picture(downscale_png_for_inline(wide, 1200)), "png 1200x900 200,30,30");
    // One is already narrower than 1200, one is a JPEG and one is cut short; each must come back
    // byte for byte.
    for (const std::string& bytes :
         {plain_picture(".png", 1000, 9), plain_picture(".jpg", 2400, 9), wide.substr(0, 200)}) {
        EXPECT_TRUE(downscale_png_for_inline(bytes, 1200) == bytes);
    }
}

}  // namespace
}  // namespace korvalune::test
