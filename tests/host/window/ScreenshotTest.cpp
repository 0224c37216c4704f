// PNG screenshots: rows are written top row first, and bad requests fail without writing.
#include "host/window/Screenshot.h"

#include <gtest/gtest.h>

#include "support/HeadlessGL.h"
#include "support/TestFiles.h"

namespace {

TEST(Screenshot, WritesRowsTopFirstAndFlipRowsReversesThem) {
    det::test::TempDir dir;
    // 2x3 image, each row its own colour.
    std::vector<uint8_t> rows = {
        255, 0, 0, 255, 255, 0, 0, 255,  // top: red
        0, 255, 0, 255, 0, 255, 0, 255,  // green
        0, 0, 255, 128, 0, 0, 255, 128,  // bottom: translucent blue
    };
    const std::string path = dir.path() + "/shot.png";
    ASSERT_TRUE(host::writePngFile(path, 2, 3, rows));
    int w = 0, h = 0;
    std::vector<uint8_t> back;
    ASSERT_TRUE(det::test::readPng(path, w, h, back));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(back, rows);

    std::vector<uint8_t> flipped = host::flipRows(rows, 2, 3);
    EXPECT_EQ(flipped[0], 0);
    EXPECT_EQ(flipped[2], 255);  // blue row first
    EXPECT_EQ(flipped[3], 128);
    EXPECT_EQ(flipped[16], 255);  // red row last
    EXPECT_EQ(host::flipRows(flipped, 2, 3), rows);
}

TEST(Screenshot, RefusesShortBuffersAndUnwritablePaths) {
    det::test::TempDir dir;
    std::vector<uint8_t> tooShort(4 * 4 * 4 - 1, 0);
    EXPECT_FALSE(host::writePngFile(dir.path() + "/a.png", 4, 4, tooShort));
    EXPECT_FALSE(det::test::fileExists(dir.path() + "/a.png"));
    EXPECT_FALSE(host::writePngFile(dir.path() + "/b.png", 0, 4, tooShort));
    std::vector<uint8_t> ok(4 * 4 * 4, 0);
    EXPECT_FALSE(host::writePngFile(dir.path() + "/no/such/folder/c.png", 4, 4, ok));
}

} // namespace
