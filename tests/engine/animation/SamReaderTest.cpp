// The .sam reader: byte cursor, header, images, every record encoding, sections, and bad files
// (wrong magic or version, truncation at any offset, out-of-range image indexes, moves of objects
// not on stage, files that would demand huge storage).
#include <gtest/gtest.h>

#include <cmath>

#include "SamWriter.h"
#include "engine/animation/AnimationDefinition.h"
#include "engine/animation/BufferReader.h"
#include "support/TestFiles.h"

using namespace SamAnim;
namespace sam = det::test::sam;

namespace {

// The pointer looks into the string's own storage, so the string must outlive the call that uses
// it and must not be changed meanwhile.
const unsigned char* data(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// Encodes the description and parses the result in one step. The bytes are local and gone on
// return, so whatever a test checks afterwards must be held by the definition itself.
bool parse(const sam::File& file, AnimationDefinition* out, ParseReport* report = nullptr)
{
    ParseReport ignored;
    const std::string bytes = sam::write(file);
    return parseAnimation(data(bytes), bytes.size(), out, report ? report : &ignored);
}

// A file of one image and one object added in frame 0, then the given frames.
sam::File oneObject()
{
    // Object 1 shows image 0 from frame 0 on, and frames a test adds afterwards start at index 1.
    sam::File f;
    f.sizePixels(100, 100).image("img.png", 10, 10);
    f.frame().add(1, 0);
    return f;
}

} // namespace

TEST(SamBufferReader, ReadsLittleEndianValuesAndZerosPastTheEnd)
{
    // Sixteen bytes: two int16 values, one int32, a string of length 3 with its text (5 bytes),
    // then a string that claims length 5 but has only 'x' behind it.
    const unsigned char bytes[] = {0x34, 0x12, 0xFE, 0xFF, 0x78, 0x56, 0x34, 0x12, 0x03, 0x00, 'a', 'b', 'c', 0x05, 0x00, 'x'};
    BufferReader r;
    r.loadBytes(bytes, sizeof bytes);
    EXPECT_EQ(r.sizeInBits(), sizeof bytes * 8);
    EXPECT_EQ(r.readInt16(), 0x1234);
    // FE FF is 0xFFFE, which must be sign-extended to -2 and not come out as 65534.
    EXPECT_EQ(r.readInt16(), -2);
    EXPECT_EQ(r.readInt32(), 0x12345678);
    EXPECT_EQ(r.positionInBits(), 64u);
    EXPECT_EQ(r.readString(), "abc");
    EXPECT_FALSE(r.overrun());
    // Length 5 with one byte left: the rest reads as zeros and the reader notes the overrun.
    EXPECT_EQ(r.readString(), std::string("x\0\0\0\0", 5));
    EXPECT_TRUE(r.overrun());
    // Reads after the overrun keep returning zero, so a caller may read on and check the flag once
    // at the end.
    EXPECT_EQ(r.readByte(), 0);
    EXPECT_EQ(r.readInt32(), 0);

    BufferReader empty;
    empty.loadBytes(nullptr, 0);
    EXPECT_EQ(empty.readInt32(), 0);
    EXPECT_TRUE(empty.overrun());
}

TEST(SamReader, HeaderMagicVersionAndRectangle)
{
    // The rectangle is given in 1/20 pixel and read back as whole pixels. 20479 / 20 is 1023.95,
    // which is cut to 1023; rounding down instead of towards zero would turn the negative value
    // into -1024.
    sam::File f;
    f.frameRate = 24;
    f.rect[0] = 20479;   // 1,023 px
    f.rect[1] = -20479;  // truncated towards zero: -1,023
    f.rect[2] = 2000;
    f.rect[3] = 39;      // 1.95 px -> 1
    AnimationDefinition d;
    ASSERT_TRUE(parse(f, &d));
    EXPECT_EQ(d.frameRate, 24);
    EXPECT_EQ(d.x, 1023);
    EXPECT_EQ(d.y, -1023);
    EXPECT_EQ(d.width, 100);
    EXPECT_EQ(d.height, 1);
    EXPECT_EQ(d.firstFrame, 0);
    // The last frame is the frame count minus one, so a file with no frames gives -1 and not 0.
    EXPECT_EQ(d.lastFrame, -1);
    EXPECT_TRUE(d.frames.empty());

    // The magic is the four bytes "MAS.".
    const std::string bytes = sam::write(f);
    EXPECT_EQ(bytes.substr(0, 4), "MAS.");

    ParseReport report;
    sam::File v2 = f;
    v2.version = 2;
    EXPECT_FALSE(parse(v2, &d, &report));
    EXPECT_NE(report.error.find("version 2"), std::string::npos) << report.error;
    sam::File wrongMagic = f;
    // Only the lowest byte differs from the right value, 4E for 4D, and being little-endian it is
    // the first byte of the file.
    wrongMagic.magic = 0x2E53414E;
    EXPECT_FALSE(parse(wrongMagic, &d, &report));
    EXPECT_FALSE(report.error.empty());
}

TEST(SamReader, ImagesKeepNameSizeAndMatrix)
{
    // Image matrix entries are scaled by 1,310,720, which is 20 * 65,536. The two off-diagonal
    // entries change sign on the way in: b of 1,310,720 becomes -1, and c of -655,360 becomes 0.5.
    // Swapping b and c or losing a sign would therefore show up here.
    sam::File f;
    sam::Image image;
    image.name = "Animations/ball";
    image.width = 30;
    image.height = -4;
    image.a = 2 * 1310720;
    image.b = 1310720;       // (0, 1) = -1
    image.c = -1310720 / 2;  // (1, 0) = 0.5
    image.d = 1310720 / 4;
    image.x = 30;            // 1.5 px
    image.y = -50;           // -2.5 px
    f.images.push_back(image);
    AnimationDefinition d;
    ASSERT_TRUE(parse(f, &d));
    ASSERT_EQ(d.images.size(), 1u);
    const AnimationImage& i = d.images[0];
    EXPECT_EQ(i.name, "Animations/ball");
    EXPECT_EQ(i.width, 30);
    EXPECT_EQ(i.height, -4);
    // Parsing fills in only the data from the file; the sprite pointer stays null.
    EXPECT_EQ(i.sprite, nullptr);
    EXPECT_FLOAT_EQ(i.matrix.m[0][0], 2.0f);
    EXPECT_FLOAT_EQ(i.matrix.m[0][1], -1.0f);
    EXPECT_FLOAT_EQ(i.matrix.m[1][0], 0.5f);
    EXPECT_FLOAT_EQ(i.matrix.m[1][1], 0.25f);
    EXPECT_FLOAT_EQ(i.matrix.m[0][2], 1.5f);
    EXPECT_FLOAT_EQ(i.matrix.m[1][2], -2.5f);
}

TEST(SamReader, MoveRecordsInEveryEncoding)
{
    // One row per encoding: the record to write, and the matrix in pixels and the colour that
    // object 1 must have after it.
    struct Case {
        const char* what;
        sam::Move move;
        float m[2][3];
        int colour[4];
    };
    // Fixes the id at 1, the object that oneObject puts on stage. With another id the move would
    // be discarded and the row would test nothing.
    auto moveOf = [](auto fill) {
        sam::Move m;
        m.id = 1;
        fill(m);
        return m;
    };
    // The expected rotation is {c, s} over {-s, c}, the same sign layout that the matrix records
    // end up with.
    const float c = std::cos(1.571f), s = std::sin(1.571f);
    const Case cases[] = {
        {"short position", moveOf([](sam::Move& m) { m.x = 20; m.y = -40; }), {{1, 0, 1}, {0, 1, -2}}, {255, 255, 255, 255}},
        {"long position", moveOf([](sam::Move& m) { m.x = 100000; m.y = -20; m.longPosition = true; }),
         {{1, 0, 5000}, {0, 1, -1}}, {255, 255, 255, 255}},
        {"small value written long", moveOf([](sam::Move& m) { m.x = 40; m.longPosition = true; }),
         {{1, 0, 2}, {0, 1, 0}}, {255, 255, 255, 255}},
        {"matrix", moveOf([](sam::Move& m) { m.matrix = sam::Matrix{131072, 65536, -32768, 65536}; m.x = 10; }),
         {{2, -1, 0.5f}, {0.5f, 1, 0}}, {255, 255, 255, 255}},
        {"rotation", moveOf([](sam::Move& m) { m.angle = 1571; }), {{c, s, 0}, {-s, c, 0}}, {255, 255, 255, 255}},
        {"colour", moveOf([](sam::Move& m) { m.colour = sam::Colour{1, 2, 3, 4}; m.y = 20; }),
         {{1, 0, 0}, {0, 1, 1}}, {1, 2, 3, 4}},
        {"matrix, colour and long position together",
         moveOf([](sam::Move& m) {
             // Off-diagonal entries are negated as they are for images, but the scale here is
             // 65,536, so 65536 becomes -1. The position does not fit in 16 bits, so the writer
             // picks the long form although longPosition is left unset: -70000 / 20 is -3500.
             m.matrix = sam::Matrix{0, 65536, 65536, 0};
             m.colour = sam::Colour{9, 8, 7, 6};
             m.x = -70000;
             m.y = 70000;
         }),
         {{0, -1, -3500}, {-1, 0, 3500}}, {9, 8, 7, 6}},
        {"unused flag bits", moveOf([](sam::Move& m) { m.extraFlags = 0x84; m.x = 20; }), {{1, 0, 1}, {0, 1, 0}},
         {255, 255, 255, 255}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        sam::File f = oneObject();
        f.frame().move(k.move);
        AnimationDefinition d;
        ParseReport report;
        ASSERT_TRUE(parse(f, &d, &report)) << report.error;
        // Checked before the matrix, so that a record dropped for a misread id is reported as that
        // and not just as wrong numbers.
        EXPECT_EQ(report.discardedMoves, 0);
        ASSERT_EQ(d.frames.size(), 2u);
        ASSERT_EQ(d.frames[1].size(), 1u);
        const ObjectState& o = d.frames[1][0];
        // Compared with a tolerance because the rotation row goes through cosine and sine in
        // floating point.
        for (int r = 0; r < 2; ++r)
            for (int col = 0; col < 3; ++col) EXPECT_NEAR(o.matrix.m[r][col], k.m[r][col], 1e-4f) << r << "," << col;
        // Rows without a colour record expect 255 throughout, the white that an addition starts
        // with.
        EXPECT_EQ(o.red, k.colour[0]);
        EXPECT_EQ(o.green, k.colour[1]);
        EXPECT_EQ(o.blue, k.colour[2]);
        EXPECT_EQ(o.alpha, k.colour[3]);
        // Frame 0 is untouched by the later move: every frame keeps its own copy.
        EXPECT_FLOAT_EQ(d.frames[0][0].matrix.m[0][2], 0.0f);
    }
    // The rotation of 1,571 thousandths.
    EXPECT_NEAR(c, -0.0002f, 1e-4f);
    EXPECT_NEAR(s, 1.0f, 1e-6f);
}

TEST(SamReader, StageKeepsFullSortedCopiesPerFrame)
{
    // Follows the stage over four frames: three objects added out of order, one moved and tinted,
    // one removed, and one added again while still on stage.
    sam::File f;
    f.image("a", 1, 1).image("b", 1, 1);
    f.frame().add(0x7FF, 1).add(3, 0).add(0x100, 0);  // 11-bit ids in additions
    sam::Move high;
    // 0x3FF is also what 0x7FF becomes when cut to ten bits. The move must be discarded and not
    // land on object 0x7FF through a comparison of shortened ids.
    high.id = 0x3FF;  // moves reach 10-bit ids only
    high.x = 20;
    sam::Move far;
    far.id = 0x100;
    far.x = 40;
    far.colour = sam::Colour{1, 1, 1, 1};
    f.frame().move(far).move(high);
    f.frame().remove(3).remove(999);     // an absent id is ignored
    f.frame().add(0x100, 1);             // a second addition keeps the matrix, makes it white again
    AnimationDefinition d;
    ParseReport report;
    ASSERT_TRUE(parse(f, &d, &report));
    EXPECT_EQ(report.discardedMoves, 1);  // 0x3FF is not on stage
    ASSERT_EQ(d.frames.size(), 4u);

    // Keeps the stored order, so the comparisons below check the sorting by id as well as which
    // objects are present.
    auto ids = [](const std::vector<ObjectState>& objects) {
        std::vector<int> out;
        for (const ObjectState& o : objects) out.push_back(o.objectId);
        return out;
    };
    EXPECT_EQ(ids(d.frames[0]), (std::vector<int>{3, 0x100, 0x7FF}));
    EXPECT_EQ(ids(d.frames[1]), (std::vector<int>{3, 0x100, 0x7FF}));
    EXPECT_EQ(ids(d.frames[2]), (std::vector<int>{0x100, 0x7FF}));
    EXPECT_EQ(d.frames[0][2].imageIndex, 1);
    EXPECT_EQ(d.frames[0][0].red, 255);
    // Index 1 is object 0x100, and 40 / 20 gives 2 pixels.
    EXPECT_FLOAT_EQ(d.frames[1][1].matrix.m[0][2], 2.0f);
    EXPECT_EQ(d.frames[1][1].red, 1);
    // With object 3 gone, 0x100 is now the first entry. Its image changes from 0 to 1 while the
    // offset of 2 pixels from frame 1 survives.
    const ObjectState& readded = d.frames[3][0];
    EXPECT_EQ(readded.objectId, 0x100);
    EXPECT_EQ(readded.imageIndex, 1);
    EXPECT_FLOAT_EQ(readded.matrix.m[0][2], 2.0f);
    EXPECT_EQ(readded.red, 255);
    EXPECT_EQ(readded.alpha, 255);
}

TEST(SamReader, LabelsOpenSectionsUpToTheNextLabel)
{
    sam::File f = oneObject();
    f.frames[0].labelled("idle");
    // Padding has to come before the labels below, since frames 10 to 12 do not exist until then.
    f.padFrames(25);
    f.frames[10].labelled("throw");
    f.frames[11].labelled("one frame");
    f.frames[12].labelled("end");
    AnimationDefinition d;
    ASSERT_TRUE(parse(f, &d));
    EXPECT_EQ(d.lastFrame, 24);
    ASSERT_EQ(d.sections.size(), 4u);
    EXPECT_EQ(d.sections[0].label, "idle");
    EXPECT_EQ(d.sections[0].firstFrame, 0);
    // A section ends one frame before the next label, here 10 - 1, and the last section runs to
    // the end of the file.
    EXPECT_EQ(d.sections[0].lastFrame, 9);
    EXPECT_EQ(d.sections[1].firstFrame, 10);
    EXPECT_EQ(d.sections[1].lastFrame, 10);
    EXPECT_EQ(d.sections[2].firstFrame, 11);
    EXPECT_EQ(d.sections[2].lastFrame, 11);
    EXPECT_EQ(d.sections[3].firstFrame, 12);
    EXPECT_EQ(d.sections[3].lastFrame, 24);

    sam::File unlabelled = oneObject();
    unlabelled.padFrames(5);
    // The definition still holds four sections from the first parse, so this also checks that a
    // new parse replaces them.
    ASSERT_TRUE(parse(unlabelled, &d));
    EXPECT_TRUE(d.sections.empty());
    EXPECT_EQ(d.lastFrame, 4);
}

TEST(SamReader, NegativeCountsCountAsZero)
{
    sam::File f;
    // Nothing follows these counts in the file. Read as unsigned, -1 would be 65,535 images and
    // the reader would run off the end.
    f.imageCountOverride = -1;
    f.frameCountOverride = -5;
    AnimationDefinition d;
    ASSERT_TRUE(parse(f, &d));
    EXPECT_TRUE(d.images.empty());
    EXPECT_TRUE(d.frames.empty());
    EXPECT_EQ(d.lastFrame, -1);
}

TEST(SamReader, ImageIndexBeyondTheImagesIsSkipped)
{
    sam::File f;
    f.image("only", 4, 4);
    // With one image only index 0 is valid, so 1 is the first index out of range and 255 the
    // largest the byte can hold.
    f.frame().add(1, 0).add(2, 1).add(3, 255);
    f.frame().at(2, 5, 5).at(1, 1, 1);  // object 2 never got on stage
    AnimationDefinition d;
    ParseReport report;
    ASSERT_TRUE(parse(f, &d, &report));
    EXPECT_EQ(report.skippedAdditions, 2);
    EXPECT_EQ(report.discardedMoves, 1);
    ASSERT_EQ(d.frames[0].size(), 1u);
    EXPECT_EQ(d.frames[0][0].objectId, 1);
    EXPECT_FLOAT_EQ(d.frames[1][0].matrix.m[0][2], 1.0f);
}

TEST(SamReader, MoveOfAnObjectNotOnStageIsReadWholeAndDiscarded)
{
    // Absent object 7's record carries every optional part; the record after it must still land.
    sam::File f = oneObject();
    // This record takes 30 bytes: id and flags 2, matrix 16, long position 8, colour 4. Skipping
    // it with the wrong length would shift everything behind it.
    sam::Move absent;
    absent.id = 7;
    absent.matrix = sam::Matrix{1, 2, 3, 4};
    absent.colour = sam::Colour{5, 6, 7, 8};
    absent.x = 1000000;
    absent.longPosition = true;
    sam::Move rotated;
    rotated.id = 8;
    rotated.angle = 100;
    f.frame().move(absent).move(rotated).at(1, 3, 4).labelled("after");
    AnimationDefinition d;
    ParseReport report;
    ASSERT_TRUE(parse(f, &d, &report)) << report.error;
    EXPECT_EQ(report.discardedMoves, 2);
    ASSERT_EQ(d.frames[1].size(), 1u);
    EXPECT_EQ(d.frames[1][0].objectId, 1);
    EXPECT_FLOAT_EQ(d.frames[1][0].matrix.m[0][2], 3.0f);
    EXPECT_FLOAT_EQ(d.frames[1][0].matrix.m[1][2], 4.0f);
    // The discarded record carried red 5, which must not leak into the object that is on stage.
    EXPECT_EQ(d.frames[1][0].red, 255);
    ASSERT_EQ(d.sections.size(), 1u);
    // The label is written after the moves, so it reads correctly only if all three records were
    // consumed at their exact length.
    EXPECT_EQ(d.sections[0].label, "after");
}

TEST(SamReader, TruncatedFileFailsAtEveryOffset)
{
    for (const auto& [name, file] : sam::sampleFiles()) {
        const std::string bytes = sam::write(file);
        AnimationDefinition d;
        ParseReport report;
        // The whole file has to parse first; otherwise the failures of the shortened ones would
        // prove nothing.
        ASSERT_TRUE(parseAnimation(data(bytes), bytes.size(), &d, &report)) << name << ": " << report.error;
        // Runs from an empty file up to one missing only its last byte.
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            EXPECT_FALSE(parseAnimation(data(bytes), cut, &d, &report)) << name << " cut at " << cut;
            EXPECT_FALSE(report.error.empty());
        }
    }
}

TEST(SamReader, SmallFileCannotDemandHugeStorage)
{
    // 2,040 objects on stage, then 32,759 frames of one flag byte each: about 40 KB of file that
    // would otherwise store 66 million object states.
    sam::File f;
    f.image("a", 1, 1);
    // The addition count is one byte, so a frame can add at most 255 objects and the stage is
    // filled over eight frames. The ids run from 0 to 7 * 255 + 254 = 2039, within the 11 bits of
    // an addition.
    for (int block = 0; block < 8; ++block) {
        sam::Frame& frame = f.frame();
        for (int i = 0; i < 255; ++i) frame.add(block * 255 + i, 0);
    }
    // 32,767 is the largest frame count a signed 16-bit field can hold.
    f.padFrames(32767);
    const std::string bytes = sam::write(f);
    EXPECT_LT(bytes.size(), 64u * 1024u);
    AnimationDefinition d;
    ParseReport report;
    EXPECT_FALSE(parseAnimation(data(bytes), bytes.size(), &d, &report));
    EXPECT_NE(report.error.find("placed objects"), std::string::npos) << report.error;
    EXPECT_TRUE(d.frames.empty());  // nothing half-read is left behind

    // The same stage over fewer frames stays within the limit.
    f.frames.resize(400);
    // The first eight frames still fill the stage; 400 frames store about 809,000 states in all.
    EXPECT_TRUE(parse(f, &d));
    EXPECT_EQ(d.frames.size(), 400u);
}

TEST(SamReader, SamplesParseAndSeedTheFuzzer)
{
    for (const auto& [name, file] : sam::sampleFiles()) {
        const std::string bytes = sam::write(file);
        AnimationDefinition d;
        ParseReport report;
        // A failed expectation does not end the test, so the remaining samples are still checked
        // and stored.
        EXPECT_TRUE(parseAnimation(data(bytes), bytes.size(), &d, &report)) << name << ": " << report.error;
        det::test::writeFuzzSeed("fuzz_sam", name + ".sam", bytes);
    }
}
