// Sound-file decoding through FFmpeg: stored formats, raw bytes of linear PCM, 16-bit decoding of
// compressed files, bad input, and the seeds of the decoding fuzzer.
#include "host/audio/SoundFileDecoder.h"
#include "support/TestFiles.h"
#include "tests/host/audio/SoundFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

using host::audio::SoundFileDecoder;
using det::test::WavSpec;

namespace {

// The name serves as file name, fuzzer seed name and test name, and GoogleTest accepts only
// letters, digits and underscores in the last.
struct FormatCase {
    const char* name;
    WavSpec spec;
    int expectBits;
};

class WavFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(WavFormats, ReportsStoredFormatAndRawBytes) {
    const FormatCase& c = GetParam();
    det::test::TempDir dir;
    // The tone is made at the case's own rate, and 1000 frames give a different length for each:
    // about 0.045 s at 22050 but 0.021 s at 48000.
    auto samples = det::test::sineFrames(1000, c.spec.channels, 12000, 440.0, c.spec.rate);
    std::string bytes = det::test::makeWav(c.spec, samples);
    std::string path = dir.write(std::string(c.name) + ".wav", bytes);
    // The fuzzer gets the same bytes the test reads, so each stored format is among its seeds.
    det::test::writeFuzzSeed("fuzz_sound_decode", std::string(c.name) + ".wav", bytes);

    std::string why;
    auto file = SoundFileDecoder::platform().open(path, &why);
    ASSERT_TRUE(file) << why;
    const auto& f = file->format();
    EXPECT_TRUE(f.linearPcm);
    EXPECT_EQ(f.channels, c.spec.channels);
    EXPECT_EQ(f.sampleRate, c.spec.rate);
    EXPECT_EQ(f.bitsPerChannel, c.expectBits);
    EXPECT_EQ(f.bigEndian, c.spec.bigEndian);
    EXPECT_EQ(f.floatSamples, c.spec.floatSamples);
    EXPECT_NEAR(f.durationSeconds, 1000.0 / c.spec.rate, 1e-3);

    std::vector<uint8_t> raw;
    ASSERT_TRUE(file->readAllBytes(raw, &why)) << why;
    // The expected bytes are built from the samples and the spec, so the raw data must come
    // without any header and in the stored sample size, byte order and number type.
    std::string expected = det::test::wavDataBytes(c.spec, samples);
    EXPECT_EQ(std::string(raw.begin(), raw.end()), expected);
}

// The braces give channels, bits, rate, big-endian and float, in that order. The number after them
// is the sample size the decoder should report.
INSTANTIATE_TEST_SUITE_P(
    Formats, WavFormats,
    ::testing::Values(FormatCase{"mono8", {1, 8, 22050, false, false}, 8},
                      FormatCase{"stereo16", {2, 16, 44100, false, false}, 16},
                      FormatCase{"mono24", {1, 24, 44100, false, false}, 24},
                      FormatCase{"bigendian16", {1, 16, 44100, true, false}, 16},
                      FormatCase{"float32", {2, 32, 48000, false, true}, 32}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// The two ways of opening must give identical samples, while the comparison with the source allows
// for the precision lost in 8 bits.
TEST(SoundFileDecoder, DecodesWavTo16BitFromFileAndMemoryAlike) {
    det::test::TempDir dir;
    WavSpec spec{2, 8, 8000, false, false};
    auto samples = det::test::sineFrames(800, 2, 20000, 500.0, 8000);
    std::string bytes = det::test::makeWav(spec, samples);
    std::string path = dir.write("a.wav", bytes);

    std::vector<int16_t> fromFile, fromMemory;
    auto f1 = SoundFileDecoder::platform().open(path);
    ASSERT_TRUE(f1);
    ASSERT_TRUE(f1->readAllFrames16(fromFile));
    auto f2 = SoundFileDecoder::platform().openMemory(std::vector<uint8_t>(bytes.begin(), bytes.end()), "a.wav");
    ASSERT_TRUE(f2);
    ASSERT_TRUE(f2->readAllFrames16(fromMemory));
    // The count is in samples and not frames: 800 stereo frames give 1600 values.
    ASSERT_EQ(fromFile.size(), samples.size());
    EXPECT_EQ(fromFile, fromMemory);
    // 8-bit keeps the top byte of each sample.
    for (size_t i = 0; i < samples.size(); ++i) ASSERT_NEAR(fromFile[i], samples[i], 256) << i;
}

TEST(SoundFileDecoder, RewindAndSeekRestartDecodingWhereAsked) {
    WavSpec spec{1, 16, 44100, false, false};
    std::vector<int16_t> ramp(44100);
    // Each sample holds its own frame number, so the first value read tells where decoding
    // started. The numbers start over at 30000 to stay within 16 bits, which lies beyond the
    // positions checked here.
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i % 30000);
    std::string bytes = det::test::makeWav(spec, ramp);
    auto file = SoundFileDecoder::platform().openMemory(std::vector<uint8_t>(bytes.begin(), bytes.end()), "ramp.wav");
    ASSERT_TRUE(file);
    std::vector<int16_t> chunk(100);
    ASSERT_EQ(file->readFrames16(chunk.data(), 100), 100u);
    EXPECT_EQ(chunk[0], 0);
    ASSERT_TRUE(file->seek(0.5));
    ASSERT_EQ(file->readFrames16(chunk.data(), 100), 100u);
    // Half a second at 44100 is frame 22050. The seek may be off by two frames, while a rewind
    // must land exactly on frame 0.
    EXPECT_NEAR(chunk[0], 22050, 2);
    ASSERT_TRUE(file->rewind());
    ASSERT_EQ(file->readFrames16(chunk.data(), 100), 100u);
    EXPECT_EQ(chunk[0], 0);
    // The last value shows that the 100 frames after the rewind are consecutive, with none left
    // over from the position before.
    EXPECT_EQ(chunk[99], 99);
}

TEST(SoundFileDecoder, BadInputGivesNoFileAndAReason) {
    det::test::TempDir dir;
    WavSpec spec{1, 16, 44100, false, false};
    std::string good = det::test::makeWav(spec, det::test::sineFrames(100, 1));
    // Each damaged file comes from the good one. The cut at 20 bytes ends before the format
    // fields, bytes 22 and 23 hold the channel count in a WAV header, and bytes 24 to 27 the
    // sample rate.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "this is not a sound file at all, only words"},
        {"header only", good.substr(0, 20)},
        {"zero channels", [&] { std::string s = good; s[22] = 0; s[23] = 0; return s; }()},
        {"zero rate", [&] { std::string s = good; s[24] = s[25] = s[26] = s[27] = 0; return s; }()},
    };
    for (const Case& c : cases) {
        std::string why;
        auto file = SoundFileDecoder::platform().openMemory(std::vector<uint8_t>(c.bytes.begin(), c.bytes.end()), "x.wav", &why);
        // Both outcomes are accepted: no file and a reason, or a file that opens but refuses to be
        // read.
        if (file) {
            // Some damage only shows when reading: then there is nothing to read.
            std::vector<int16_t> pcm;
            EXPECT_FALSE(file->readAllFrames16(pcm)) << c.name;
        } else {
            EXPECT_FALSE(why.empty()) << c.name;
        }
    }
    std::string why;
    EXPECT_FALSE(SoundFileDecoder::platform().open(dir.path() + "/missing.wav", &why));
    EXPECT_FALSE(why.empty());
}

// Runs the calls a looping player makes; none may touch a decoder that failed or never opened.
void playThrough(host::audio::SoundFile& file) {
    // The results are ignored on purpose, since the callers check them elsewhere; here the calls
    // only have to return, in an order that mixes reads, seeks and rewinds.
    std::vector<int16_t> pcm;
    // readFrames16 counts frames, so the buffer needs 512 times the number of channels.
    std::vector<int16_t> chunk(512 * static_cast<size_t>(file.format().channels));
    file.readAllFrames16(pcm);
    file.seek(0.01);
    file.readFrames16(chunk.data(), 512);
    file.rewind();
    file.readAllFrames16(pcm);
    file.seek(0.5);
    file.readFrames16(chunk.data(), 512);
}

TEST(SoundFileDecoder, FileWhoseDecoderFailsAnswersFailedToEveryLaterCall) {
    // IMA ADPCM with an impossible sample size, a second header inside its data: the decoder does not open.
    std::string bytes = det::test::readFile(det::test::sourceDir() + "/tests/data/audio/adpcm_bad_bits_rifx_inside.wav");
    // An unreadable test file would come back empty, and the checks below would then fail for the
    // wrong reason.
    ASSERT_FALSE(bytes.empty());
    det::test::writeFuzzSeed("fuzz_sound_decode", "adpcm_bad_bits_rifx_inside.wav", bytes);
    det::test::TempDir dir;
    std::string path = dir.write("broken.wav", bytes);
    auto fromPath = SoundFileDecoder::platform().open(path);
    // The same bytes go in under a name with another extension, and the outcome must not depend on
    // it.
    auto fromMemory = SoundFileDecoder::platform().openMemory(std::vector<uint8_t>(bytes.begin(), bytes.end()), "b.aac");
    // The loop borrows plain pointers; the two owners above live until the test ends.
    for (auto* file : {fromPath.get(), fromMemory.get()}) {
        ASSERT_TRUE(file);
        std::vector<int16_t> pcm;
        std::string why;
        // Opening succeeds because the header can be read, and the failure shows only when samples
        // are first asked for.
        EXPECT_FALSE(file->readAllFrames16(pcm, &why));
        EXPECT_FALSE(why.empty());
        EXPECT_TRUE(file->failed());
        // Once failed, the file refuses seeks and reads without clearing the state, so a caller
        // may check failed() after several calls and not after each one.
        EXPECT_FALSE(file->seek(0.01));
        // Room for 32 frames of up to two channels.
        int16_t chunk[64];
        EXPECT_EQ(file->readFrames16(chunk, 32), 0u);
        EXPECT_TRUE(file->failed());
        // Rewinding reopens the file; it fails again on the next read, and so on.
        EXPECT_TRUE(file->rewind());
        EXPECT_FALSE(file->failed());
        // A seek is enough to bring the failure back after a rewind, even before anything is read.
        EXPECT_FALSE(file->seek(0.2));
        EXPECT_TRUE(file->failed());
        EXPECT_FALSE(file->readAllFrames16(pcm));
        EXPECT_TRUE(file->rewind());
        EXPECT_FALSE(file->readAllFrames16(pcm));
        EXPECT_EQ(file->readFrames16(chunk, 32), 0u);
        playThrough(*file);
    }
}

TEST(SoundFileDecoder, ReadingAfterTheEndOrAFailedReopenIsSafe) {
    det::test::TempDir dir;
    WavSpec spec{1, 16, 8000, false, false};
    std::string bytes = det::test::makeWav(spec, det::test::sineFrames(800, 1, 12000, 440.0, 8000));
    std::string path = dir.write("a.wav", bytes);
    auto file = SoundFileDecoder::platform().open(path);
    ASSERT_TRUE(file);
    std::vector<int16_t> pcm;
    ASSERT_TRUE(file->readAllFrames16(pcm));
    ASSERT_EQ(pcm.size(), 800u);
    int16_t chunk[64];
    // All 800 frames are used up, so this read gives 0 and the next call false. Neither counts as
    // a failure: failed() stays false, which tells the end of a file from a broken one.
    EXPECT_EQ(file->readFrames16(chunk, 64), 0u);
    EXPECT_FALSE(file->readAllFrames16(pcm)) << "nothing left after the end";
    EXPECT_FALSE(file->failed());
    // A seek leaves the end state again: 0.05 s at 8000 is frame 400, so 400 frames remain and all
    // 64 can be read.
    ASSERT_TRUE(file->seek(0.05));
    EXPECT_EQ(file->readFrames16(chunk, 64), 64u);
    // Seeking past the end or to nonsense positions reads nothing and crashes nothing.
    for (double at : {1000.0, 1e300, std::numeric_limits<double>::infinity()}) {
        file->seek(at);
        file->readFrames16(chunk, 64);
    }

    // The file changes under the reader: a different rate is refused, a missing file too.
    dir.write("a.wav", det::test::makeWav({1, 16, 22050, false, false}, det::test::sineFrames(800, 1)));
    // Rewinding opens the path again and so meets the new content. The rate is now 22050 where the
    // first opening reported 8000, and a caller that set itself up for the old format would play
    // it wrongly.
    EXPECT_FALSE(file->rewind());
    EXPECT_TRUE(file->failed());
    EXPECT_FALSE(file->seek(0.05));
    EXPECT_EQ(file->readFrames16(chunk, 64), 0u);
    EXPECT_FALSE(file->readAllFrames16(pcm));
    std::remove(path.c_str());
    // The file is now in the failed state and its path leads nowhere, so the rewind fails too and
    // every read after it must give nothing.
    EXPECT_FALSE(file->rewind());
    EXPECT_FALSE(file->seek(0.05));
    EXPECT_EQ(file->readFrames16(chunk, 64), 0u);
    EXPECT_FALSE(file->readAllFrames16(pcm));
    std::vector<uint8_t> raw;
    EXPECT_FALSE(file->readAllBytes(raw));
    playThrough(*file);
    // Once the file is back, rewinding reopens it cleanly.
    dir.write("a.wav", bytes);
    // A failed reopening is not final: each rewind tries the path afresh, and the original bytes
    // then give all 800 frames.
    ASSERT_TRUE(file->rewind());
    EXPECT_FALSE(file->failed());
    ASSERT_TRUE(file->readAllFrames16(pcm));
    EXPECT_EQ(pcm.size(), 800u);
}

TEST(SoundFileDecoder, CompressedFilesDecodeTo16Bit) {
    // The compressed files are made by the command-line tool during the test, so without it there
    // is nothing to decode.
    if (!det::test::ffmpegAvailable()) GTEST_SKIP() << "the ffmpeg command-line tool is not installed";
    det::test::TempDir dir;
    WavSpec spec{2, 16, 44100, false, false};
    std::string wav = dir.write("src.wav", det::test::makeWav(spec, det::test::sineFrames(22050, 2)));
    struct Case {
        const char* file;
        const char* args;
    } cases[] = {{"music.aac", "-c:a aac -b:a 96k"}, {"click.mp3", "-c:a libmp3lame -b:a 96k"}};
    for (const Case& c : cases) {
        std::string out = dir.path() + "/" + c.file;
        // A missing encoder fails the test but does not end it, so the other format is still
        // checked.
        if (!det::test::ffmpegEncode(wav, out, c.args)) {
            ADD_FAILURE() << "ffmpeg could not make " << c.file;
            continue;
        }
        det::test::writeFuzzSeed("fuzz_sound_decode", c.file, det::test::readFile(out));
        auto file = SoundFileDecoder::platform().open(out);
        ASSERT_TRUE(file) << c.file;
        EXPECT_FALSE(file->format().linearPcm);
        EXPECT_EQ(file->format().channels, 2);
        EXPECT_EQ(file->format().sampleRate, 44100);
        std::vector<uint8_t> raw;
        // The refusal must leave the file usable, as the same object decodes all its frames just
        // below.
        EXPECT_FALSE(file->readAllBytes(raw)) << "compressed audio has no raw PCM bytes";
        std::vector<int16_t> pcm;
        ASSERT_TRUE(file->readAllFrames16(pcm)) << c.file;
        // Half a second, give or take the encoder's padding.
        EXPECT_NEAR(static_cast<double>(pcm.size() / 2), 22050.0, 3000.0) << c.file;
        // The length alone would also fit half a second of silence, so the peak shows that the
        // tone survived the encoding.
        EXPECT_GT(host::audio::peakLevel(std::vector<short>(pcm.begin(), pcm.end())), 6000) << c.file;
    }
}

} // namespace
