// Inflate, gzip files, CCZ containers and base64: whole results for good input, and a clean
// failure (null, 0 or -1) for truncated, corrupt or lying input.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "Containers.h"
#include "engine/render/CCCompression.h"
#include "engine/render/CCFileUtils.h"
#include "support/TestFiles.h"

using namespace engine;

namespace {

// The standard fixes the output of mt19937 for a given seed, so the same n and seed give the same
// bytes on each run and a failure can be repeated. The letters run from 'a' to 'g'.
std::string noise(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() % 7 + 'a');  // compressible but not trivially
    return s;
}

// The pointer borrows the string's storage: it holds while the string lives and is not changed, so
// pass a named string rather than a temporary that ends before the call does.
const unsigned char* u(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// Takes ownership: the bytes are copied out first and the buffer is then freed with delete[], so
// it must come from new[]. The pointer arrives by value, so the caller's variable still holds the
// freed address afterwards and must not be read or deleted again.
std::string taken(unsigned char* buffer, size_t n) {
    std::string s(reinterpret_cast<const char*>(buffer), n);
    delete[] buffer;
    return s;
}

} // namespace

TEST(Inflate, ZlibAndGzipStreamsAreDetectedAndGrowTheirBuffer) {
    const std::string image = noise(300 * 1024, 1);
    for (bool gzip : {false, true}) {
        SCOPED_TRACE(gzip ? "gzip" : "zlib");
        // Both rounds carry the same image and differ in the wrapper alone. inflateBuffer is not
        // told which one it gets, so it has to find out from the bytes.
        const std::string packed = det::test::deflateBytes(image, gzip);
        unsigned char* out = nullptr;
        const unsigned n = inflateBuffer(u(packed), static_cast<unsigned>(packed.size()), &out);
        // An assertion rather than an expectation, because taken would otherwise read n bytes from
        // a buffer of another size, or from null.
        ASSERT_EQ(n, image.size());  // 300 KB through a 256 KB hint
        EXPECT_EQ(taken(out, n), image);
        // The fuzzer reads a two-byte output hint first.
        det::test::writeFuzzSeed("fuzz_inflate", gzip ? "noise.gz" : "noise.zlib",
                                 std::string("\x01\x00", 2) + det::test::deflateBytes(noise(5000, 9), gzip));
    }
}

// The hint is a starting size, not a bound. Zero is the hard case, since a buffer that grows by a
// factor would stay at zero, while 1 and 7 need many rounds of growth to reach 50000 bytes.
TEST(Inflate, AHintOfZeroOrOneStillInflatesEverything) {
    const std::string data = noise(50000, 2);
    const std::string packed = det::test::deflateBytes(data);
    for (unsigned hint : {0u, 1u, 7u}) {
        SCOPED_TRACE(hint);
        unsigned char* out = nullptr;
        unsigned length = 0;
        ASSERT_EQ(inflateBufferWithHint(u(packed), static_cast<unsigned>(packed.size()), &out, &length, hint), Z_STREAM_END);
        EXPECT_EQ(taken(out, length), data);
    }
}

TEST(Inflate, BrokenStreamsFailWithTheirStatus) {
    const std::string data = noise(20000, 3);
    const std::string packed = det::test::deflateBytes(data);
    std::string corrupt = packed;
    // The first two bytes of a zlib stream, read as one big-endian number, must divide by 31.
    // Flipping the lowest bit shifts that number by one: 78 9C is 30876 = 31 x 996, while 78 9D
    // leaves a remainder of 1.
    corrupt[1] = static_cast<char>(corrupt[1] ^ 0x01);  // header check bits no longer fit
    // 78 BB is 30907 = 31 x 997, so the header check passes, but its dictionary flag is set and
    // four bytes of dictionary id follow. substr(2) drops the original header. The explicit length
    // 6 keeps the zero bytes, which would end a plain C string.
    std::string needsDictionary = std::string("\x78\xbb\x00\x00\x00\x01", 6) + packed.substr(2);
    struct Case {
        const char* name;
        std::string bytes;
        int status;
    } cases[] = {
        {"truncated", packed.substr(0, packed.size() / 2), Z_BUF_ERROR},
        {"empty", std::string(), Z_BUF_ERROR},
        {"corrupt header", corrupt, Z_DATA_ERROR},
        {"preset dictionary", needsDictionary, Z_DATA_ERROR},
        {"not compressed", std::string("plain text, not a stream"), Z_DATA_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both outputs start with values no failure may leave behind, so the checks below prove
        // that the call itself resets them. Address 1 must not be read or freed.
        unsigned char* out = reinterpret_cast<unsigned char*>(1);
        unsigned length = 99;
        EXPECT_EQ(inflateBufferWithHint(u(c.bytes), static_cast<unsigned>(c.bytes.size()), &out, &length, 1024), c.status);
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(length, 0u);
        // The sized form returns a length instead of a status, so these five failures look alike
        // here: 0 bytes.
        EXPECT_EQ(inflateBufferSized(u(c.bytes), static_cast<unsigned>(c.bytes.size()), &out, 1024), 0u);
        EXPECT_EQ(out, nullptr);
    }
}

// Four megabytes of zeros pack into a tiny stream, so the size of the input says nothing about the
// output. The limit has to be applied to what comes out.
TEST(Inflate, OutputBeyondTheLimitIsRefused) {
    const std::string bomb = det::test::deflateBytes(std::string(4 * 1024 * 1024, '\0'), false, 9);
    // The limit is shared by later calls, so it is saved and put back. The checks in between are
    // EXPECT and not ASSERT, because an early return would leave the 1 MB limit in force for other
    // tests.
    const size_t saved = inflateOutputLimit();
    setInflateOutputLimit(1024 * 1024);
    unsigned char* out = nullptr;
    unsigned length = 0;
    EXPECT_EQ(inflateBufferWithHint(u(bomb), static_cast<unsigned>(bomb.size()), &out, &length, 0), Z_MEM_ERROR);
    EXPECT_EQ(out, nullptr);
    setInflateOutputLimit(saved);
    // The same stream passes under the saved limit, which shows that the refusal came from the
    // limit and not from the data.
    EXPECT_EQ(inflateBufferWithHint(u(bomb), static_cast<unsigned>(bomb.size()), &out, &length, 0), Z_STREAM_END);
    EXPECT_EQ(length, 4u * 1024 * 1024);
    delete[] out;
}

TEST(GzipFile, ReadsWholeFilesAndRefusesTruncatedOnes) {
    det::test::TempDir dir;
    const std::string data = noise(1200 * 1024, 4);  // more than the 512 KB first chunk
    const std::string gz = det::test::deflateBytes(data, true);
    unsigned char* out = nullptr;
    const int n = inflateGzipFile(dir.write("big.pvr.gz", gz).c_str(), &out);
    ASSERT_EQ(n, static_cast<int>(data.size()));
    EXPECT_EQ(taken(out, static_cast<size_t>(n)), data);

    // Half the file has lost its end mark and trailer. The bytes inflated up to the cut must not
    // be handed out as a short result.
    EXPECT_EQ(inflateGzipFile(dir.write("cut.gz", gz.substr(0, gz.size() / 2)).c_str(), &out), -1);
    EXPECT_EQ(out, nullptr);
    std::string badCrc = gz;
    // A gzip file ends with a four-byte CRC and a four-byte length, so size - 6 is the third CRC
    // byte. The data itself still inflates to the end, and the checksum alone gives the damage
    // away.
    badCrc[badCrc.size() - 6] ^= 0x20;
    EXPECT_EQ(inflateGzipFile(dir.write("crc.gz", badCrc).c_str(), &out), -1);
    EXPECT_EQ(inflateGzipFile((dir.path() + "/missing.gz").c_str(), &out), -1);
    EXPECT_EQ(inflateGzipFile(nullptr, &out), -1);
    det::test::writeFuzzSeed("fuzz_gzip", "small.gz", det::test::deflateBytes(noise(3000, 5), true));
}

// The stated length must match exactly: for this payload of 10000 bytes both 10100 and 9900 are
// refused. Each case goes through the memory and the file entry points, which must agree.
TEST(Ccz, ContainerRulesAndLyingLengths) {
    const std::string payload = noise(10000, 6);
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
    } cases[] = {
        {"version 2, zlib", det::test::ccz(payload, 0, 2), true},
        {"version 0", det::test::ccz(payload, 0, 0), true},
        {"version 3", det::test::ccz(payload, 0, 3), false},
        {"compression type 1", det::test::ccz(payload, 1, 2), false},
        {"wrong tag", "CCZ?" + det::test::ccz(payload).substr(4), false},
        {"header only", det::test::ccz(payload).substr(0, 16), false},
        {"shorter than a header", std::string("CCZ!\0\0", 6), false},
        {"stream cut short", det::test::ccz(payload).substr(0, 200), false},
        {"claims more than it holds", det::test::ccz(payload, 0, 2, payload.size() + 100), false},
        {"claims less than it holds", det::test::ccz(payload, 0, 2, payload.size() - 100), false},
        {"claims 4 GB", det::test::ccz(payload, 0, 2, 0xFFFFFFF0u), false},
    };
    det::test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned char* out = nullptr;
        const int n = inflateCczData(u(c.bytes), c.bytes.size(), &out);
        if (c.ok) {
            ASSERT_EQ(n, static_cast<int>(payload.size()));
            EXPECT_EQ(taken(out, static_cast<size_t>(n)), payload);
        } else {
            EXPECT_EQ(n, -1);
            EXPECT_EQ(out, nullptr);
        }
        // The cases overwrite one file name in turn, so the result must come from the file's
        // present content and not from an earlier read.
        const std::string path = dir.write("t.ccz", c.bytes);
        const int fromFile = inflateCczFile(path.c_str(), &out);
        EXPECT_EQ(fromFile, c.ok ? static_cast<int>(payload.size()) : -1);
        // After a good case out still holds the address that taken freed, so this delete relies on
        // inflateCczFile having stored a new buffer or null.
        delete[] out;
    }
    unsigned char* out = nullptr;
    EXPECT_EQ(inflateCczFile((dir.path() + "/none.ccz").c_str(), &out), -1);
    EXPECT_EQ(inflateCczFile(dir.write("empty.ccz", std::string()).c_str(), &out), -1);
    // Drops the shared instance so that later tests start with a fresh one.
    CCFileUtils::purge();
    det::test::writeFuzzSeed("fuzz_ccz", "small.ccz", det::test::ccz(noise(2000, 7)));
}

// Four characters carry 6 bits each and make three bytes: T, W, F, u are 19, 22, 5, 46, which
// regroup into 4D 61 6E, "Man". A lone T before "=" has 6 bits, less than one byte, hence status
// 1.
TEST(Base64, DecodesGroupsPaddingAndSkipsNoise) {
    struct Case {
        const char* text;
        int status;
        std::string bytes;
    } cases[] = {
        {"TWFu", 0, "Man"},
        {"TQ==", 0, "M"},
        {"TWE=", 0, "Ma"},
        {"TWFuTWFu", 0, "ManMan"},
        {"TW\nFu\r\n TWE=", 0, "ManMa"},
        {"T=", 1, ""},
        {"TWFuT", 0, "Man"},        // a dangling character without "=" is dropped
        {"TWFu=TWFu", 0, "Man"},    // decoding stops at the first "="
        {"////", 0, "\xff\xff\xff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const unsigned length = static_cast<unsigned>(std::strlen(c.text));
        // Multiplying before dividing keeps the partial group: 5 characters give 15 / 4 = 3, plus
        // one spare byte. The caller of decodeBase64Into supplies this room, as the function
        // receives no buffer size.
        std::vector<unsigned char> buffer(length * 3 / 4 + 1);
        unsigned produced = 0;
        EXPECT_EQ(decodeBase64Into(reinterpret_cast<const unsigned char*>(c.text), length, buffer.data(), &produced), c.status);
        if (c.status == 0) {
            EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.data()), produced), c.bytes);
        }
        unsigned char* out = nullptr;
        // This form allocates the buffer itself and has no status, so a failure shows as 0 bytes
        // and a null pointer. There is then nothing to free.
        const unsigned n = decodeBase64(reinterpret_cast<const unsigned char*>(c.text), length, &out);
        EXPECT_EQ(n, c.status == 0 ? c.bytes.size() : 0u);
        if (n) {
            EXPECT_EQ(taken(out, n), c.bytes);
        } else {
            EXPECT_EQ(out, nullptr);
        }
    }
}
