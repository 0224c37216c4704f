// The demo content's .sam writer (tools/gen_content/writers/sam.py) read back by the engine's reader:
// its sample holds every record kind the writer produces.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/animation/AnimationDefinition.h"
#include "support/TestFiles.h"

using namespace SamAnim;

// Runs the Python writer as a child process to make a sample file in a temporary directory, then
// parses its bytes with the C++ reader and compares the result with fixed numbers. The two sides
// share no code, so a change to the sample has to be matched here. Without the interpreter at the
// fixed path the test is skipped, not failed.
TEST(SamContentWriter, SampleReadsBackAsWritten)
{
    const char* python = "/usr/bin/python3";
    if (!det::test::fileExists(python)) GTEST_SKIP() << "no python3";
    det::test::TempDir dir;
    const std::string out = dir.path() + "/sample.sam";
    const std::string command = std::string(python) + " '" + det::test::sourceDir() +
                                "/tools/gen_content/writers/sam.py' --sample '" + out + "'";
    // The quotes keep paths with spaces whole; a status other than 0 stops the test before the
    // file is read.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string bytes = det::test::readFile(out);
    ASSERT_FALSE(bytes.empty());

    AnimationDefinition d;
    ParseReport report;
    ASSERT_TRUE(parseAnimation(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &d, &report))
        << report.error;
    // The reader counts the additions and moves it drops, so a successful parse alone does not
    // show that every record was used.
    EXPECT_EQ(report.skippedAdditions, 0);
    EXPECT_EQ(report.discardedMoves, 0);
    EXPECT_EQ(d.frameRate, 12);
    EXPECT_EQ(d.width, 51);  // 51.2 px = 1,024 twentieths, truncated
    EXPECT_EQ(d.height, 40);

    ASSERT_EQ(d.images.size(), 2u);
    EXPECT_EQ(d.images[0].name, "sam_sample_1.png");
    EXPECT_EQ(d.images[0].width, 16);
    EXPECT_EQ(d.images[0].height, 8);
    EXPECT_FLOAT_EQ(d.images[0].matrix.m[0][2], 1.5f);
    EXPECT_FLOAT_EQ(d.images[0].matrix.m[1][2], -2.0f);
    EXPECT_EQ(d.images[1].name, "sam_sample_2");
    EXPECT_FLOAT_EQ(d.images[1].matrix.m[0][0], 2.0f);
    EXPECT_FLOAT_EQ(d.images[1].matrix.m[1][1], 0.5f);

    ASSERT_EQ(d.frames.size(), 4u);
    ASSERT_EQ(d.frames[0].size(), 2u);
    EXPECT_EQ(d.frames[0][1].objectId, 1500);
    EXPECT_EQ(d.frames[0][1].imageIndex, 1);
    EXPECT_FLOAT_EQ(d.frames[0][0].matrix.m[0][2], 1.0f);
    EXPECT_FLOAT_EQ(d.frames[0][0].matrix.m[1][2], -2.0f);
    const ObjectState& moved = d.frames[1][0];
    EXPECT_FLOAT_EQ(moved.matrix.m[0][0], 2.0f);
    // 3000 px are 60,000 twentieths, more than a signed 16-bit number holds.
    EXPECT_FLOAT_EQ(moved.matrix.m[0][2], 3000.0f);  // written as a long position
    EXPECT_FLOAT_EQ(moved.matrix.m[1][2], 2.0f);
    EXPECT_EQ(moved.red, 10);
    EXPECT_EQ(moved.alpha, 40);
    const ObjectState& turned = d.frames[2][0];
    // 1.571 is slightly more than a quarter turn, so the cosine is about -0.0002 and is compared
    // with a tolerance, not with 0.
    EXPECT_NEAR(turned.matrix.m[0][0], std::cos(1.571f), 1e-5f);
    EXPECT_NEAR(turned.matrix.m[0][1], std::sin(1.571f), 1e-5f);
    EXPECT_EQ(turned.green, 20);  // colour kept when a move gives none
    ASSERT_EQ(d.frames[3].size(), 1u);

    ASSERT_EQ(d.sections.size(), 2u);
    EXPECT_EQ(d.sections[0].label, "idle");
    // Last frames are inclusive: "idle" stops just before "turn" starts at 2, and "turn" runs to
    // the last of the 4 frames.
    EXPECT_EQ(d.sections[0].lastFrame, 1);
    EXPECT_EQ(d.sections[1].label, "turn");
    EXPECT_EQ(d.sections[1].firstFrame, 2);
    EXPECT_EQ(d.sections[1].lastFrame, 3);
    // Reached only if no fatal check failed, so bytes that do not parse are not stored as a seed.
    det::test::writeFuzzSeed("fuzz_sam", "content_sample.sam", bytes);
}
