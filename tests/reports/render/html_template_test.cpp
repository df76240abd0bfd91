/*
 * Renders one-line templates against a fixed set of values and compares the whole output, for good
 * templates and for faulty ones.
 */
#include "reports/render/html_template.h"

#include <gtest/gtest.h>

namespace korvalune {
namespace {

// Returns a failure as text behind "error: ", so both outcomes compare as strings. The output ends
// in a newline the source lacks, while the newline ending the item partial is dropped.
std::string rendered(std::string_view source) {
    const EmbeddedFile files[] = {{"page", source}, {"item", "<{{.}}>\n"}};
    const Json values = Json::object(
        {{"name", "<a b=\"'&\">"}, {"blank", ""}, {"none", nullptr}, {"list", Json::array({1, 2})}});
    const Result<std::string> html = HtmlTemplate({files}, "page").render(values);
    return html ? *html : "error: " + html.error();
}

TEST(HtmlTemplate, RendersValuesListsAndPartials) {
    EXPECT_EQ(rendered("{{name}}"), "&#60;a b=&#34;&#39;&#38;&#34;&#62;\n");
    EXPECT_EQ(rendered("[{{#blank}}a{{/blank}}{{#none?}}b{{/none?}}{{none}}]"), "[]\n");
    EXPECT_EQ(rendered("{{#list?}}[{{#list}}{{> item}}{{/list}}]{{/list?}}"), "[<1><2>]\n");
}

TEST(HtmlTemplate, AMisspeltNameIsAnError) {
    EXPECT_EQ(rendered("{{nmae}}"), "error: unknown name `nmae`");
    // The inverted section must not take an unknown name for an empty one and print "none".
    EXPECT_EQ(rendered("{{^lsit}}none{{/lsit}}"), "error: unknown name `lsit`");
    EXPECT_EQ(rendered("{{> itme}}"), "error: there is no file `itme`");
    EXPECT_EQ(rendered("{{#list}}"), "error: Unclosed section \"list\" at 0");
}

}  // namespace
}  // namespace korvalune
