// Deflate for building compressed test data: windowBits 15 gives a zlib stream, 31 (15 + 16) a
// gzip stream; level is zlib's 0..9.
#pragma once
#include <string>

namespace det::test {

std::string deflateStream(const std::string& bytes, int windowBits, int level);

} // namespace det::test
