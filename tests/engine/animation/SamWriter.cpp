/*
 * Turns a File description into the bytes of a .sam file, in one forward pass over a single
 * growing buffer, so the order of the calls is the layout of the file. The header comes first,
 * then the images, then the frames; each frame opens with a flag byte that tells which of its
 * lists follow, and its moves go through writeMove. Overrides and extra flags are written as
 * given, which lets a test describe a file that contradicts itself. sampleFiles only builds
 * descriptions, and its caller encodes them.
 */
#include "SamWriter.h"

namespace det::test::sam {

namespace {

// Appends values in little-endian order. Values that are too wide lose their high bits without
// notice: i16(40000) writes 40 9C, which reads back as a negative number. The cast to unsigned
// before shifting makes negative values come out as two's complement, so -2 gives FE FF.
struct Out {
    std::string bytes;
    void u8(uint32_t v) { bytes.push_back(static_cast<char>(v & 0xFF)); }
    void i16(int32_t v)
    {
        u8(static_cast<uint32_t>(v));
        u8(static_cast<uint32_t>(v) >> 8);
    }
    void i32(int32_t v)
    {
        for (int i = 0; i < 4; ++i) u8(static_cast<uint32_t>(v) >> (8 * i));
    }
    void str(const std::string& s)
    {
        i16(static_cast<int32_t>(s.size()));
        bytes += s;
    }
};

bool fitsInt16(int32_t v) { return v >= -32768 && v <= 32767; }

void writeMove(Out& out, const Move& m)
{
    // One flag covers both coordinates, so a single value outside 16 bits makes both of them four
    // bytes wide.
    const bool longPosition = m.longPosition || !fitsInt16(m.x) || !fitsInt16(m.y);
    // Bits 8 and 9 of the id share the flag byte; higher bits are dropped. Id 0x3FF gives a low
    // byte of FF and 3 here.
    uint32_t flags = (static_cast<uint32_t>(m.id) >> 8) & 0x03;
    if (longPosition) flags |= 0x08;
    if (m.matrix) flags |= 0x10;
    if (m.colour) flags |= 0x20;
    if (m.angle) flags |= 0x40;
    // Extra bits can be set but not cleared, and they add no data: setting 0x10 without a matrix
    // announces sixteen bytes that are not written.
    flags |= m.extraFlags;
    out.u8(static_cast<uint32_t>(m.id));
    out.u8(flags);
    // The matrix wins when both are given. Both flags are then set, but no angle is written.
    if (m.matrix) {
        out.i32(m.matrix->a);
        out.i32(m.matrix->b);
        out.i32(m.matrix->c);
        out.i32(m.matrix->d);
    } else if (m.angle) {
        out.i16(*m.angle);
    }
    if (longPosition) {
        out.i32(m.x);
        out.i32(m.y);
    } else {
        out.i16(m.x);
        out.i16(m.y);
    }
    if (m.colour) {
        out.u8(m.colour->r);
        out.u8(m.colour->g);
        out.u8(m.colour->b);
        out.u8(m.colour->a);
    }
}

} // namespace

std::string write(const File& file)
{
    Out out;
    out.i32(file.magic);
    out.i32(file.version);
    out.u8(file.frameRate);
    for (int32_t v : file.rect) out.i32(v);
    // An override replaces only the count; the images in the list are still written after it.
    out.i16(file.imageCountOverride ? *file.imageCountOverride : static_cast<int32_t>(file.images.size()));
    for (const Image& image : file.images) {
        out.str(image.name);
        out.i16(image.width);
        out.i16(image.height);
        out.i32(image.a);
        out.i32(image.b);
        out.i32(image.c);
        out.i32(image.d);
        out.i16(image.x);
        out.i16(image.y);
    }
    out.i16(file.frameCountOverride ? *file.frameCountOverride : static_cast<int32_t>(file.frames.size()));
    for (const Frame& frame : file.frames) {
        uint32_t flags = frame.extraFlags;
        if (!frame.removals.empty()) flags |= 1;
        if (!frame.additions.empty()) flags |= 2;
        if (!frame.moves.empty()) flags |= 4;
        if (frame.label) flags |= 8;
        out.u8(flags);
        // Tests the combined flags and not the list, so a bit forced through extraFlags writes a
        // count of zero and no entries.
        if (flags & 1) {
            out.u8(static_cast<uint32_t>(frame.removals.size()));
            for (int16_t id : frame.removals) out.i16(id);
        }
        if (flags & 2) {
            out.u8(static_cast<uint32_t>(frame.additions.size()));
            for (const Addition& a : frame.additions) {
                out.u8(static_cast<uint32_t>(a.id));
                out.u8((static_cast<uint32_t>(a.id) >> 8) & 0x07);
                out.u8(static_cast<uint32_t>(a.imageIndex));
            }
        }
        if (flags & 4) {
            out.u8(static_cast<uint32_t>(frame.moves.size()));
            for (const Move& m : frame.moves) writeMove(out, m);
        }
        if (flags & 8) out.str(frame.label ? *frame.label : std::string());
    }
    return out.bytes;
}

std::vector<std::pair<std::string, File>> sampleFiles()
{
    std::vector<std::pair<std::string, File>> samples;

    // Two images, one object walking right over a loop and an idle section.
    File walk;
    walk.frameRate = 12;
    walk.sizePixels(64, 48).image("sam_walk_1.png", 16, 16).image("sam_walk_2", 8, 8);
    walk.frame().add(1, 0).add(2, 1).at(1, 0, 0).at(2, 10, 10).labelled("walk");
    for (int i = 1; i < 6; ++i) walk.frame().at(1, i * 8, 0);
    walk.frame().remove(2).labelled("idle");
    walk.padFrames(10);
    samples.emplace_back("walk", walk);

    // Every move encoding: matrix, rotation, long position, colour, high id bits.
    File encodings;
    encodings.frameRate = 30;
    encodings.sizePixels(100, 100).image("sam_enc_1.png", 10, 20);
    encodings.images.back().b = 65536 * 20;
    encodings.images.back().x = 40;
    // The reference points into the frames vector, so it must not be used after the next call of
    // frame(), which may move the elements. Id 0x400 needs the eleventh bit, which additions have
    // and moves lack.
    Frame& f0 = encodings.frame().add(0x3FF, 0).add(0x400, 0).labelled("all");
    Move matrixMove;
    matrixMove.id = 0x3FF;
    matrixMove.matrix = Matrix{131072, 0, 0, 65536};
    matrixMove.x = 200;
    matrixMove.colour = Colour{10, 20, 30, 40};
    f0.move(matrixMove);
    Move rotation;
    rotation.id = 0x3FF;
    rotation.angle = 1571;
    // Too large for 16 bits, so the long form is chosen without asking for it.
    rotation.x = 100000;
    rotation.y = -100000;
    encodings.frame().move(rotation);
    encodings.frame().remove(0x3FF).remove(-1).remove(0x400);
    samples.emplace_back("encodings", encodings);

    // Three labels, the second a section of one frame.
    File sections;
    sections.sizePixels(32, 32).image("sam_sec", 4, 4);
    sections.frame().add(5, 0).labelled("a");
    sections.frame().labelled("b");
    sections.padFrames(4);
    sections.frames[3].labelled("c");
    samples.emplace_back("sections", sections);

    return samples;
}

} // namespace det::test::sam
