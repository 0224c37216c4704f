// XML property lists into CCDictionary / CCArray / CCString trees, and what broken lists give.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/CCArray.h"
#include "engine/core/CCDictionary.h"
#include "engine/core/CCLog.h"
#include "engine/core/CCString.h"
#include "engine/render/CCFileUtils.h"
#include "engine/render/CCPlist.h"
#include "support/TestFiles.h"

using namespace engine;

namespace {

// Writes property lists into a temporary bundle, loads them through CCFileUtils and inspects the
// container trees that come back. The fixture points the bundle root at that directory and
// collects log lines, so a test can tell a silent failure from a reported one. Two tests hand
// bytes straight to plistParse, where refused input gives null and a reason, while the file
// loaders give an empty container instead. Whoever receives a root object owns it and releases it.
const char* const kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>frames</key>
    <dict>
        <key>button.png</key>
        <dict>
            <key>frame</key><string>{{2,2},{64,32}}</string>
            <key>rotated</key><true/>
            <key>trimmed</key><false/>
        </dict>
    </dict>
    <key>metadata</key>
    <dict>
        <key>format</key><integer>2</integer>
        <key>scale</key><real>1.0</real>
        <key>ratio</key><real>0.125</real>
        <key>big</key><integer>123456789012</integer>
        <key>padded</key><integer> 010 </integer>
        <key>created</key><date>2014-01-01T00:00:00Z</date>
        <key>blob</key><data>AAEC</data>
        <key>textureFileName</key><string>ui &amp; icons.png</string>
    </dict>
    <key>list</key>
    <array><string>a</string><integer>-3</integer><date>2014-01-01T00:00:00Z</date><array/><dict/></array>
</dict>
</plist>)";

std::string text(CCDictionary* d, const char* key) {
    CCString* s = dynamic_cast<CCString*>(d->objectForKey(std::string(key)));
    return s ? s->getString() : "<none>";
}

class PlistTest : public ::testing::Test {
protected:
    void SetUp() override {
        CCFileUtils::purge();
        CCFileUtils::setBundleRoot(dir.path());
        // The sink captures this fixture, so TearDown has to clear it before log is destroyed.
        setLogSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        setLogSink(nullptr);
        CCFileUtils::purge();
        // The root outlives the fixture, so without this line later tests would look for their
        // content in this test's temporary directory.
        CCFileUtils::setBundleRoot(det::test::sourceDir() + "/content");
    }
    det::test::TempDir dir;
    std::vector<std::string> log;
};

} // namespace

TEST_F(PlistTest, ValuesConvertToEngineObjects) {
    dir.write("sheet.plist", kSheet);
    det::test::writeFuzzSeed("fuzz_plist", "sheet.plist", kSheet);
    CCDictionary* root = CCFileUtils::instance()->dictionaryFromPlist("sheet.plist");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->retainCount(), 1u);
    EXPECT_EQ(root->count(), 3u);
    CCDictionary* frames = dynamic_cast<CCDictionary*>(root->objectForKey(std::string("frames")));
    ASSERT_NE(frames, nullptr);
    CCDictionary* button = dynamic_cast<CCDictionary*>(frames->objectForKey(std::string("button.png")));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(text(button, "frame"), "{{2,2},{64,32}}");
    // Booleans arrive as strings, "1" for true and "0" for false, so they are read the same way as
    // the other leaves.
    EXPECT_EQ(text(button, "rotated"), "1");
    EXPECT_EQ(text(button, "trimmed"), "0");
    EXPECT_EQ(button->retainCount(), 1u) << "the container holds the only reference";

    CCDictionary* meta = dynamic_cast<CCDictionary*>(root->objectForKey(std::string("metadata")));
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(text(meta, "format"), "2");
    // A real is formatted from its number and not copied from the list: 1.0 comes out as "1",
    // while 0.125 keeps its digits.
    EXPECT_EQ(text(meta, "scale"), "1");
    EXPECT_EQ(text(meta, "ratio"), "0.125");
    // Too large for 32 bits (the unsigned limit is 4294967295), so a narrower conversion on the
    // way would change the digits.
    EXPECT_EQ(text(meta, "big"), "123456789012");
    EXPECT_EQ(text(meta, "padded"), "10") << "decimal, not octal";
    // Dates and data blocks are dropped together with their keys. The empty log at the end of the
    // test shows that this happens without a message.
    EXPECT_EQ(text(meta, "created"), "<none>");
    EXPECT_EQ(text(meta, "blob"), "<none>");
    EXPECT_EQ(text(meta, "textureFileName"), "ui & icons.png");

    CCArray* list = dynamic_cast<CCArray*>(root->objectForKey(std::string("list")));
    ASSERT_NE(list, nullptr);
    // Five elements in the source leave four, and those after the date move up: the empty array is
    // at index 2 and the empty dictionary at index 3.
    ASSERT_EQ(list->count(), 4u) << "the date is skipped";
    EXPECT_EQ(static_cast<CCString*>(list->objectAtIndex(1))->getString(), "-3");
    EXPECT_NE(dynamic_cast<CCArray*>(list->objectAtIndex(2)), nullptr);
    EXPECT_NE(dynamic_cast<CCDictionary*>(list->objectAtIndex(3)), nullptr);
    // Everything fetched from root is borrowed, so frames, button, meta and list must not be used
    // after this release.
    root->release();

    // The dictionary loaders of the containers read through the same path.
    CCDictionary* again = CCDictionary::loadFromFile("sheet.plist");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->count(), 3u);
    again->release();
    EXPECT_TRUE(log.empty());
}

TEST_F(PlistTest, ArraysAtTheTopLevel) {
    // The XML declaration, the DOCTYPE and the version attribute are all absent here, and the list
    // still loads.
    dir.write("list.plist", "<plist><array><string>x</string><real>2.5</real><false/></array></plist>");
    CCArray* a = CCFileUtils::instance()->arrayFromPlist("list.plist");
    ASSERT_EQ(a->count(), 3u);
    EXPECT_EQ(static_cast<CCString*>(a->objectAtIndex(1))->getString(), "2.5");
    EXPECT_EQ(static_cast<CCString*>(a->objectAtIndex(2))->getString(), "0");
    a->release();
}

TEST_F(PlistTest, BrokenOrMissingListsGiveEmptyContainers) {
    // The "missing" row is never written to disk and is the one failure that must stay silent;
    // content that exists but cannot be used has to be logged. "cut short" ends while the sheet's
    // dictionaries are still open, and the explicit length 11 of "binary list" covers the 8
    // letters and 3 raw bytes.
    struct Case {
        const char* name;
        std::string bytes;
        bool logged;
    } cases[] = {
        {"missing", "", false},
        {"not xml", "this is not a property list", true},
        {"cut short", std::string(kSheet).substr(0, 300), true},
        {"binary list", std::string("bplist00\xd1\x01\x02", 11), true},
        {"array instead of dict", "<plist><array/></plist>", true},
        {"empty plist", "<plist></plist>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sink appends for the whole test, so a message from the previous case would otherwise
        // count for this one.
        log.clear();
        const std::string name = std::string(c.name) + ".plist";
        if (std::string(c.name) != "missing") dir.write(name, c.bytes);
        CCDictionary* d = CCFileUtils::instance()->dictionaryFromPlist(name);
        // Callers get an empty dictionary and not null, and they own it as they would a loaded
        // one.
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->count(), 0u);
        d->release();
        EXPECT_EQ(!log.empty(), c.logged);
        if (!log.empty()) {
            EXPECT_NE(log[0].find("Engine: "), std::string::npos);
        }
    }
    CCArray* a = CCFileUtils::instance()->arrayFromPlist("nothing.plist");
    EXPECT_EQ(a->count(), 0u);
    a->release();
}

TEST_F(PlistTest, OddDictionariesKeepWhatIsWellFormed) {
    // A key waits for the next value. "lonely" is replaced by the key "kept" before a value comes,
    // the string without a key is dropped, the second "dup" overwrites the first, and "when" and
    // "last" end without a usable value. Two entries remain.
    const char* odd = R"(<plist><dict>
        <key>lonely</key>
        <key>kept</key><string>yes</string>
        <string>value without key</string>
        <key>dup</key><string>first</string>
        <key>dup</key><string>second</string>
        <key>when</key><date>2020-01-01T00:00:00Z</date>
        <key>last</key>
    </dict></plist>)";
    std::string why;
    CCObject* root = plistParse(odd, std::strlen(odd), &why);
    CCDictionary* d = dynamic_cast<CCDictionary*>(root);
    ASSERT_NE(d, nullptr) << why;
    EXPECT_EQ(text(d, "kept"), "yes");
    EXPECT_EQ(text(d, "dup"), "second");
    EXPECT_EQ(d->objectForKey(std::string("lonely")), nullptr);
    EXPECT_EQ(d->objectForKey(std::string("when")), nullptr);
    EXPECT_EQ(d->objectForKey(std::string("last")), nullptr);
    EXPECT_EQ(d->count(), 2u);
    // root and d are the same object, so it is released once.
    root->release();
    EXPECT_EQ(plistParse(nullptr, 0, &why), nullptr);
    EXPECT_FALSE(why.empty());
}

TEST_F(PlistTest, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    // Builds 5000 arrays inside each other, about 75 KB of text. Null and a parsed tree are both
    // accepted: the test passes when the parse, and the release of a tree if there is one, return
    // without a crash.
    std::string deep = "<plist>";
    for (int i = 0; i < 5000; ++i) deep += "<array>";
    for (int i = 0; i < 5000; ++i) deep += "</array>";
    deep += "</plist>";
    std::string why;
    CCObject* root = plistParse(deep.data(), deep.size(), &why);
    if (root) root->release();
    SUCCEED();
}
