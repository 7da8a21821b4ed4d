#include "CnFixture.h"

#include <regex>
#include <set>

#include "cn/Quenzel/GUID.h"
#include "cn/Quenzel/SHA1.h"

namespace {

using UserTest = CnFixture;

TEST(SHA1Test, DigestsOfTheLowBytesOfTheCharacters) {
    struct Case {
        std::string text, digest;
    } cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000, 'a'), "291e9a6c66994949b57ba5e650361e98fc36b1ba"},
    };
    for (const Case& c : cases) EXPECT_EQ(SHA1::hex_sha1(c.text), c.digest) << c.text.substr(0, 20);
    // U+0141 (L with stroke) has the low byte of "A"; é (U+00E9) is its Latin-1 byte.
    EXPECT_EQ(SHA1::hex_sha1("x\xC5\x81y"), SHA1::hex_sha1("xAy"));
    EXPECT_EQ(SHA1::hex_sha1("caf\xC3\xA9"), SHA1::hex_sha1("caf\xE9"));
    // A character beyond the basic plane is two code units (U+1F600: D83D DE00).
    EXPECT_EQ(SHA1::hex_sha1("\xF0\x9F\x98\x80"), SHA1::hex_sha1(std::string("\x3D\x00", 2)));
}

TEST(GUIDTest, LayoutHashInputAndGroupsOfShortDigests) {
    EXPECT_EQ(GUID::sha1ToGUID("0123456789abcdef0123456789abcdef01234567"), "01234567-89ab-cdef-0123-456789abcdef");
    EXPECT_EQ(GUID::sha1ToGUID("0123456789"), "01234567-89---");
    EXPECT_EQ(GUID::sha1ToGUID(""), "----");
    EXPECT_EQ(GUID::hashInput(1800000000000, 0.25), "1800000000000.25");
    EXPECT_EQ(GUID::hashInput(1800000000000, 0.1), "1800000000000.1"); // the shortest text of the sum
    EXPECT_EQ(GUID::hashInput(1800000000000, 0.00001), "1800000000000"); // rounds to a whole number
    EXPECT_EQ(GUID::hashInput(1800000000000, 0.5, "salt"), "1800000000000.5salt");
    const std::regex layout("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
    EXPECT_NE(GUID::hashInput(1800000000000, 0.25), GUID::hashInput(1800000000000, 0.5));
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) { // the same millisecond: the random number tells them apart
        const std::string id = GUID::create();
        EXPECT_TRUE(std::regex_match(id, layout)) << id;
        seen.insert(id);
    }
    // The sum keeps 4096 steps of a millisecond, so an odd pair may meet.
    EXPECT_GE(seen.size(), 45u);
    const std::set<std::string> reads = {Vrin::MacAddress(), Vrin::MacAddress(), Vrin::MacAddress()};
    EXPECT_GE(reads.size(), 2u); // fresh on every read
}

TEST_F(UserTest, SignInSendsTheDeviceAndTakesAnyJsonReply) {
    online();
    struct Case {
        int status;
        std::string reply;
        bool hold;
        nlohmann::json expected; // "keep": unchanged
    } cases[] = {
        {200, R"({"id":"u42","name":"Ada"})", false, {{"id", "u42"}, {"name", "Ada"}}},
        {200, "", false, "keep"},
        {200, "hello", false, "keep"},
        {500, "{\"id\":1}", false, "keep"},
        {200, "{\"id\":7}", true, "keep"}, // past the time-out
        {200, "[1]", false, {1}},
        {200, std::string(64, '[') + std::string(64, ']'), false,
         nlohmann::json::parse(std::string(64, '[') + std::string(64, ']'))}, // the deepest taken
        // 200,000 levels (400 KB, under the reply cap): refused as a bad reply, not copied.
        {200, std::string(200000, '[') + std::string(200000, ']'), false, "keep"},
        {200, "null", false, nullptr},
    };
    std::set<std::string> devices;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.substr(0, 40));
        User::setUser("keep");
        server.script(path("/login.php"), {{c.status, c.reply, c.hold}});
        User::login();
        if (c.hold) {
            ASSERT_TRUE(pumpUntil([&] { return server.holding() == 1; }));
            advance(5000);
            server.release();
        }
        EXPECT_TRUE(settle());
        EXPECT_EQ(User::user(), c.expected);
        const auto sent = server.requestsTo(path("/login.php")).back().record;
        EXPECT_EQ(sent["appid"], Vrin::AppID());
        EXPECT_EQ(sent["type"], "login");
        EXPECT_EQ(sent.size(), 3u);
        devices.insert(sent["device"].get<std::string>());
    }
    EXPECT_GE(devices.size(), std::size(cases) - 1); // a fresh identifier each time (an odd pair may meet)
    EXPECT_FALSE(User::signedIn());
}

} // namespace
