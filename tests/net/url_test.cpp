#include "net/url.h"

#include "net/service_urls.h"
#include "support/results.h"

namespace korvalune::test {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(Url, ReadsAsABrowserDoes) {
    for (const auto& [text, expected] : Pairs{
             {" HTTP://Example.COM:80\n", "http://example.com/"},
             {"https://example.com:8443/a/../b c?q=é#top", "https://example.com:8443/b%20c?q=%C3%A9#top"},
             {"http://a.com\\@127.0.0.1/", "http://a.com/@127.0.0.1/"},
             {"http://a.com#@127.0.0.1/", "http://a.com/#@127.0.0.1/"},
             {"https://Bücher.example./", "https://xn--bcher-kva.example./"},
             {"https://me:secret@a.com:443/%2f!3d", "https://me:secret@a.com/%2f!3d"},
             {"http://[0:0::1]:81", "http://[::1]:81/"},
             {"mailto:me@a.com", "mailto:me@a.com"},
         }) {
        EXPECT_EQ(must(Url::parse(text)).text(), expected);
    }
    for (const char* text : {"", "a.com/b", "http://", "http://a b/", "http://a.com:99999/",
                             "http://1.2.3.999/", "http://a%2f.com/", "http://a／b.com/", "http://[::1/"}) {
        EXPECT_FALSE(Url::parse(text)) << text;
    }
}

TEST(Url, IsShownWithoutItsPassword) {
    for (const auto& [text, expected] : Pairs{
             {"http://admin:hunter2@192.168.1.1/cgi-bin/", "http://admin@192.168.1.1/cgi-bin/"},
             {" HTTPS:\\\\me:p@ss:w@rd@a.com:99999/x?y=z:w@", " HTTPS:\\\\me@a.com:99999/x?y=z:w@"},
             {"http:/:only-a-password@a.com", "http:/@a.com"},
             {"http://me@a.com/b:c@d", "http://me@a.com/b:c@d"},
             {"https://a.com/?q=user:pw@x", "https://a.com/?q=user:pw@x"},
             {"user:pw@a.com", "user:pw@a.com"},
             {"", ""},
         }) {
        EXPECT_EQ(without_password(text), expected) << text;
    }
}

TEST(Url, JoinsReferences) {
    const Url base = must(Url::parse("https://a.com:444/b/c?d#e"));
    for (const auto& [reference, expected] : Pairs{{"", "https://a.com:444/b/c?d"},
                                                   {"#f", "https://a.com:444/b/c?d#f"},
                                                   {"?g", "https://a.com:444/b/c?g"},
                                                   {"h?u=http://i", "https://a.com:444/b/h?u=http://i"},
                                                   {"../../j", "https://a.com:444/j"},
                                                   {"/\\k.com", "https://k.com/"},
                                                   {"http://l.com", "http://l.com/"}}) {
        EXPECT_EQ(must(base.join(reference)).text(), expected);
    }
    EXPECT_EQ(must(base.with_host("WWW.a.com")).origin(), "https://www.a.com:444");
    EXPECT_FALSE(base.with_host(""));
}

TEST(Url, EncodesAndDecodes) {
    EXPECT_EQ(percent_encode("a b/é+~"), "a%20b%2F%C3%A9%2B~");
    EXPECT_EQ(percent_decode("%41+%zz%4"), "A+%zz%4");
    EXPECT_EQ(must(Url::parse("http://a/?q=a+b%26=c&&flag")).query_pairs(),
              (Pairs{{"q", "a b&=c"}, {"flag", ""}}));
}

TEST(ServiceUrls, TakesOnlyReplacementsThatCannotBeOverheard) {
    const auto with = [](const char* value) {
        ::setenv("KORVALUNE_DATAFORSEO_URL", value, 1);
        auto urls = ServiceUrls::from_environment();
        ::unsetenv("KORVALUNE_DATAFORSEO_URL");
        return urls;
    };
    EXPECT_EQ(must(with("http://127.0.0.1:81/")).dataforseo, "http://127.0.0.1:81");
    EXPECT_EQ(must(with("https://a.com/v/")).dataforseo, "https://a.com/v");
    for (const char* value : {"http://a.com", "http://127.0.0.1@a.com", "file:///etc", "nonsense"}) {
        EXPECT_THAT(error_of(with(value)), testing::StartsWith("KORVALUNE_DATAFORSEO_URL ")) << value;
    }
}

}  // namespace
}  // namespace korvalune::test
