/*
 * Compresses a whole buffer with a single zlib call, so the output gets its full worst-case size
 * first and is cut to the real length afterwards.
 */
#include "support/Deflate.h"

#include <zlib.h>

namespace det::test {

std::string deflateStream(const std::string& bytes, int windowBits, int level)
{
    z_stream s{};
    deflateInit2(&s, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&s, static_cast<uLong>(bytes.size())) + 64, '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    s.avail_in = static_cast<uInt>(bytes.size());
    s.next_out = reinterpret_cast<Bytef*>(&out[0]);
    s.avail_out = static_cast<uInt>(out.size());
    // Z_FINISH ends the stream in this one call.
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

} // namespace det::test
