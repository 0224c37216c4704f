/*
 * Runs ten strings through the address check and through the opener, with starting a browser
 * switched off, and expects the same verdict from both. Accepted are http and https in any letter
 * case, with a host and without spaces or line breaks.
 */
#include "host/links/Links.h"

#include <gtest/gtest.h>

TEST(Links, OnlyWebAddressesAreAccepted)
{
    struct Case {
        const char* url;
        bool accepted;
    };
    const Case cases[] = {
        {"https://example.invalid/page", true}, {"HTTP://example.invalid", true},
        {"http://", false},                      {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},          {"https://a b", false},
        {"https://a\nb", false},                 {"-https://x", false},
        {"", false},                             {"tinkerloom:", false},
    };
    std::vector<std::pair<std::string, bool>> seen;
    host::links::setLinkObserver([&](const std::string& url, bool accepted) { seen.emplace_back(url, accepted); });
    for (const Case& c : cases) {
        EXPECT_EQ(host::links::isWebAddress(c.url), c.accepted) << c.url;
        // Not allowed to start a browser: accepted addresses are only recorded.
        EXPECT_EQ(host::links::openWebAddress(c.url, false), c.accepted) << c.url;
    }
    // The observer writes to a local list, so it is removed before that list goes away.
    host::links::setLinkObserver(nullptr);
    ASSERT_EQ(seen.size(), std::size(cases));
    EXPECT_EQ(seen[3], std::make_pair(std::string("file:///etc/passwd"), false));
}
