// The textured quad shared by sprites, texture atlases and particle quads: four 24-byte vertices
// in the order top-left, bottom-left, top-right, bottom-right (v is 0 at the image's top row).
#pragma once
#include "engine/core/CCColor.h"

namespace engine {

struct CCVertex3F {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct CCTex2F {
    float u = 0.0f, v = 0.0f;
};

struct CCQuadVertex {
    CCVertex3F position;
    CCColorRGBA8 color;
    CCTex2F texCoords;
};

struct CCQuad {
    CCQuadVertex tl;
    CCQuadVertex bl;
    CCQuadVertex tr;
    CCQuadVertex br;
};

static_assert(sizeof(CCQuadVertex) == 24, "a quad vertex is 24 bytes");
static_assert(sizeof(CCQuad) == 96, "a quad is 96 bytes");

} // namespace engine
