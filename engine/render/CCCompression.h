// In-memory inflate (zlib or gzip, detected), gzip and CCZ texture files, and base64: the decoding
// helpers shared by tile layers, particle files and compressed textures. Every output buffer is
// new[] and the caller delete[]s it. Outputs are capped (inflateOutputLimit) so a hostile stream
// cannot exhaust memory.
#pragma once
#include <cstddef>

namespace engine {

// Largest output any helper here produces (bytes); 256 MB unless changed.
size_t inflateOutputLimit();
void setInflateOutputLimit(size_t bytes);

// Inflates into a buffer of `hint` bytes (a hint of 0 starts small), doubling it as needed.
// Answers zlib's status: Z_STREAM_END on success (out/outLength set), Z_DATA_ERROR, Z_MEM_ERROR
// (also when the output would pass the limit), Z_STREAM_ERROR, or Z_BUF_ERROR for a stream that
// ends early. On failure out is null.
int inflateBufferWithHint(const unsigned char* input, unsigned int length, unsigned char** out,
                          unsigned int* outLength, unsigned int hint);
// Bytes produced, or 0 with out null on any error.
unsigned int inflateBufferSized(const unsigned char* input, unsigned int length, unsigned char** out,
                                unsigned int hint);
// inflateBufferSized with a 256 KB hint.
unsigned int inflateBuffer(const unsigned char* input, unsigned int length, unsigned char** out);

// Whole gzip file (path used as given); bytes read or -1 (missing, corrupt or truncated file).
int inflateGzipFile(const char* path, unsigned char** out);
// CCZ container ("CCZ!", type 0, version < 3, big-endian length, then one zlib stream) through the
// file utilities; bytes or -1. The stream must inflate to exactly the length the header states.
int inflateCczFile(const char* path, unsigned char** out);
// The same checks over bytes already in memory.
int inflateCczData(const unsigned char* data, unsigned long size, unsigned char** out);

// Bytes produced; 0 with out null on a decoding error.
unsigned int decodeBase64(const unsigned char* text, unsigned int length, unsigned char** out);
// Decodes into a buffer of at least length * 3 / 4 + 1 bytes; 0 on success, 1 on a dangling
// single character before "=".
int decodeBase64Into(const unsigned char* text, unsigned int length, unsigned char* buffer, unsigned int* produced);

} // namespace engine
