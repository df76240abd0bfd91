/*
 * Checks how records and JSON values are read, written and described. `Pin` and `Patch` declare
 * their fields through `record()`, and the same declaration serves the writer, both readers and
 * the schema. The record tests cover order, defaults, nulls and the wording of errors; the JSON
 * tests below them cover numbers, broken text and depth, and hold the parser against nlohmann's on
 * a long list of texts.
 */
#include "base/record.h"

#include <cmath>

#include "base/json_sink.h"
#include "support/results.h"

namespace korvalune::test {
namespace {

enum class Colour { Red, Green, Blue };
// The argument's value is not used; its type picks the overload. The names stand in the order of
// the enumerators, so `Blue` is written as "blue".
Enumeration enumeration(Colour) {
    return {"Colour", {"red", "green", "blue"}};
}

// Has one field of each kind: `name` is required, `count` is written as null when empty, `colour`
// is then left out, and `marks` may be missing from the input and is then empty.
struct Pin {
    std::string name;
    std::optional<uint32_t> count;
    std::optional<Colour> colour;
    std::vector<std::pair<std::string, double>> marks;

    static Record<Pin> record() {
        return {"Pin",
                {
                    field("name", &Pin::name).described("Its label."),
                    field("count", &Pin::count),
                    field("colour", &Pin::colour).omitted_when_none(),
                    field("marks", &Pin::marks).defaulted(),
                }};
    }
};

struct Patch {
    // The outer optional tells whether the key was there, the inner one whether it held a number
    // or null.
    std::optional<std::optional<int32_t>> size;

    static Record<Patch> record() {
        return Record<Patch>("Patch", {field("size", &Patch::size)}).denying_unknown_keys();
    }
};

TEST(Record, KeepsDeclaredOrderAsTextAndByteOrderAsFreeValue) {
    const Pin pin{"a", std::nullopt, std::nullopt, {{"x", 1}}};
    // The empty `colour` is missing while the empty `count` is null, and the double 1 keeps its
    // fraction as 1.0.
    EXPECT_EQ(to_json_text(pin), R"({"name":"a","count":null,"marks":[["x",1.0]]})");
    // As a free value the pin loses its declared order: `count`, `marks`, `name`, just as `pin`
    // comes before `z`.
    EXPECT_EQ(Json::object({{"z", Colour::Blue}, {"pin", pin}}).dump(),
              R"({"pin":{"count":null,"marks":[["x",1.0]],"name":"a"},"z":"blue"})");
}

TEST(Record, ReadsObjectsAndArraysAndSkipsUnknownKeys) {
    // An unknown key may even appear twice. The second text gives the fields by position, names
    // the colour as an object's key, and leaves out `marks` at the end. The count is the largest
    // that 32 bits hold.
    for (const char* text : {R"({"x":[{}],"x":1,"colour":"green","count":4294967295,"name":"a"})",
                             R"(["a",4294967295,{"green":null}])"}) {
        EXPECT_EQ(to_json_text(must(from_json_text<Pin>(text))),
                  R"({"name":"a","count":4294967295,"colour":"green","marks":[]})");
    }
}

TEST(Record, SaysWhatIsWrongAndWhere) {
    // The position is that of the last character read: in `{"name":null}` the value ends at column
    // 12, and a duplicate is reported where its second value ends, at column 22. The count
    // 4294967296 is one more than fits, and "Red" fails because case matters.
    const std::pair<const char*, const char*> cases[] = {
        {"{\n}", "missing field `name` at line 2 column 1"},
        {R"({"name":"a","name":"b"})", "duplicate field `name` at line 1 column 22"},
        {R"({"name":5})", "invalid type: integer `5`, expected a string at line 1 column 9"},
        {R"({"name":null})", "invalid type: null, expected a string at line 1 column 12"},
        {R"({"count":7.5})", "invalid type: floating point `7.5`, expected u32 at line 1 column 12"},
        {R"({"count":-1})", "invalid value: integer `-1`, expected u32 at line 1 column 11"},
        {R"({"count":4294967296})", "invalid value: integer `4294967296`, expected u32 at line 1 column 19"},
        {R"({"colour":"Red"})",
         "unknown variant `Red`, expected one of `red`, `green`, `blue` at line 1 column 15"},
        {R"({"marks":[["x"]]})", "invalid length 1, expected a tuple of size 2 at line 1 column 15"},
        {R"(["a"])", "invalid length 1, expected struct Pin with 4 elements at line 1 column 5"},
        {R"("a")", R"(invalid type: string "a", expected struct Pin at line 1 column 3)"},
    };
    for (const auto& [text, error] : cases) {
        EXPECT_EQ(error_of(from_json_text<Pin>(text)), error);
    }
}

TEST(Record, TellsNullFromAbsentAndCanRefuseUnknownKeys) {
    // Absent leaves the outer optional empty; null fills it with an empty inner one.
    EXPECT_FALSE(must(from_json<Patch>(json("{}"))).size.has_value());
    EXPECT_FALSE(must(from_json<Patch>(json(R"({"size":null})"))).size.value().has_value());
    EXPECT_EQ(must(from_json<Patch>(json(R"({"size":3})"))).size.value(), 3);
    // Reading from a parsed value gives an error without line and column, as there is no text to
    // point into.
    EXPECT_EQ(error_of(from_json<Patch>(json(R"({"sise":3})"))), "unknown field `sise`, expected `size`");
}

TEST(Record, GivesItsSchema) {
    // Only `name` is required, since the others may be empty or have a default. The enumeration is
    // defined once under `$defs` and referred to, and a pair becomes an array of exactly two
    // items.
    EXPECT_EQ(json_schema<Pin>(), json(R"({
        "$schema": "https://json-schema.org/draft/2020-12/schema",
        "$defs": {"Colour": {"type": "string", "enum": ["red", "green", "blue"]}},
        "type": "object",
        "required": ["name"],
        "properties": {
            "name": {"type": "string", "description": "Its label."},
            "count": {"type": ["integer", "null"], "format": "uint32", "minimum": 0},
            "colour": {"anyOf": [{"$ref": "#/$defs/Colour"}, {"type": "null"}]},
            "marks": {"type": "array", "default": [], "items": {
                "type": "array", "minItems": 2, "maxItems": 2,
                "prefixItems": [{"type": "string"}, {"type": "number", "format": "double"}]}}}})"));
}

TEST(Json, WritesShortestFloatsAndSafeText) {
    // Each double gets the fewest digits that read back as the same value, and 5.0 stays
    // recognisable as one. NaN has no form in JSON and becomes null; the largest unsigned integer
    // is not rounded through a double.
    EXPECT_EQ(Json::array({0.1 + 0.2, 5.0, 1e21, 1.5e-7, 0.00001, NAN, UINT64_MAX}).dump(),
              "[0.30000000000000004,5.0,1e21,1.5e-7,0.00001,null,18446744073709551615]");
    // The control character is escaped, the byte 0xFF, which is never valid UTF-8, becomes U+FFFD,
    // and the accented letter is written as it is.
    EXPECT_EQ(Json("é\"\\\n\x01\xFF").dump(), "\"é\\\"\\\\\\n\\u0001\uFFFD\"");
    // Broken text after escaped ASCII is repaired as a whole, and nothing of it is written twice.
    EXPECT_EQ(Json::array({"a\"b\xFF", "ok"}).dump(), "[\"a\\\"b\uFFFD\",\"ok\"]");
    // Of two equal keys the later value wins, keys are sorted, and an empty array stays on one
    // line.
    EXPECT_EQ(json(R"({"b":[],"a":1,"a":[2,3]})").dump(JsonLayout::Indented),
              "{\n  \"a\": [\n    2,\n    3\n  ],\n  \"b\": []\n}");
}

TEST(Json, RefusesBrokenAndBottomlessTextWithoutQuotingIt) {
    using namespace std::string_literals;
    // The bracket at column 129 is refused, so 128 levels may be open, and the parser gives up
    // there instead of following all 100,000.
    EXPECT_EQ(error_of(Json::parse(std::string(100'000, '['))),
              "recursion limit exceeded at line 1 column 129");
    // The `s` suffix keeps the text beyond `\0`, which a plain literal would lose on conversion.
    // Errors may reach a log, so they give the place but not the content.
    for (const std::string& text : {""s, "{} secret"s, "{}\0secret"s, "[1e999]"s, "\"secret\xFF\""s}) {
        const std::string error = error_of(Json::parse(text));
        EXPECT_THAT(error, testing::HasSubstr(" at line 1 column "));
        EXPECT_THAT(error, testing::Not(testing::HasSubstr("secret")));
    }
}

TEST(Json, ReadsEveryTextAsNlohmannDoes) {
    using namespace std::string_literals;
    // Builds an object whose few keys keep coming back out of order: for 20 it adds
    // `"k6":20,"k2":[20],`. Later values replace earlier ones of another type, which tests sorting
    // and duplicates together.
    std::string many_keys = "{";
    for (int key = 20; key > 0; --key) {
        many_keys += fmt::format(R"("k{}":{},"k{}":[{}],)", key % 7, key, key % 3, key);
    }
    // Ends the object after the loop's trailing comma, with the empty string as a key.
    many_keys += R"("":0})";
    // The integers sit on both sides of the signed and unsigned 64-bit limits, and the fractions
    // reach down to values too small for a double. Nesting of 128 stands among the good texts and
    // 129 among the broken ones; likewise a whole byte order mark and a cut one.
    const std::string texts[] = {
        R"({"name":"a","rating":4.5,"count":3,"ok":true,"none":null,"list":[false,{},[]],"inner":{"z":1,"a":2}})",
        " \t\r\n[ 1 , -0 , 0 , 0.5e-3 , 1E5 , -12.5E+2 , 3e0 ]\n ",
        "[9223372036854775807,9223372036854775808,18446744073709551615,-9223372036854775808]",
        "[18446744073709551616,-9223372036854775809,123456789012345678901234567890]",
        "[1e308,1.7976931348623157e308,1e-320,4.9e-324,2.2250738585072014e-308,1e-400,0.1,100]",
        R"(["a\"\\\/\b\f\n\r\tz","\u00e9\u20AC\u0000x\u007F","\ud83d\ude00","é€😀","\u00E9"])",
        R"({"a":1,"a":2,"b":{"x":1,"x":[2]},"a":{"a":3}})",
        many_keys,
        "{}",
        "[]",
        "{ }",
        "[ ]",
        "\"\"",
        "5",
        "-7",
        "2.5",
        "\"x\"",
        "true",
        "false",
        "null",
        " null ",
        std::string(128, '[') + std::string(128, ']'),
        "\xEF\xBB\xBF{\"a\":1}",
        // Broken text, which both refuse with the same words.
        "",
        " ",
        "[1,]",
        "{\"a\":1,}",
        "{,}",
        "[,1]",
        "01",
        "1.",
        "1e",
        "-",
        ".5",
        "+1",
        "[1 2]",
        "{\"a\" 1}",
        "{\"a\":}",
        "{1:2}",
        "nul",
        "truex",
        "[true false]",
        "\"\x01\"",
        "\"\t\"",
        R"("\ud800")",
        R"("\udc00x")",
        R"("\ud83dx")",
        R"("\u12")",
        R"("\u12g4")",
        R"("\x")",
        "\"\xc3\x28\"",
        "\"\xed\xa0\x80\"",
        "\"\xf4\x90\x80\x80\"",
        "\"\xc0\xaf\"",
        "\"\xc3\"",
        "\xEF\xBB{}",
        "{}\0x"s,
        "[1e999]",
        "[-1e999]",
        std::string(129, '[') + std::string(129, ']'),
        "\"abc",
        "[1,2",
        "{\"a\":1}}",
        "{\"a\":1",
        "[\"a\" \"b\"]",
        "{} {}",
        "[]]",
    };
    for (const std::string& text : texts) {
        expect_read_as_by_nlohmann(text);
    }
}

}  // namespace
}  // namespace korvalune::test
