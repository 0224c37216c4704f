/*
 * Defines GLSL text as raw string constants, in vertex and fragment sources joined by their
 * varyings. Each vertex source moves a_position through CC_MVPMatrix and hands colour, texture
 * coordinates or both onward, so a varying renamed on one side must be renamed on the other. Some
 * names merely point to another source's text, so one edit can change several programs. The
 * alpha-test and grey fragment sources read v_fragmentColor and v_texCoord, the two varyings
 * kShaderPositionTextureColorVert writes.
 */
#include "engine/render/CCShaders.h"

namespace engine {

// Position, colour and texture coordinates; the colour tints the texel.
const char* const kShaderPositionTextureColorVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif
void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// Multiplies channel by channel: a vertex colour of (0.5, 0.5, 0.5, 0.5) and a texel of (1, 0.5,
// 0, 1) give (0.5, 0.25, 0, 0.5).
const char* const kShaderPositionTextureColorFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;
void main()
{
    gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
}
)";

// Texels whose alpha is at most CC_alpha_value are dropped (tile layers with automatic depth).
const char* const kShaderPositionTextureColorAlphaTestFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;
uniform float CC_alpha_value;
void main()
{
    vec4 texColor = texture2D(CC_Texture0, v_texCoord);
    if (texColor.a <= CC_alpha_value)
        discard;
    gl_FragColor = texColor * v_fragmentColor;
}
)";

const char* const kShaderPositionColorVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif
void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

// Also serves as the uniform-colour fragment source, so v_fragmentColor must keep its name and
// type in both vertex sources.
const char* const kShaderPositionColorFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
void main()
{
    gl_FragColor = v_fragmentColor;
}
)";

const char* const kShaderPositionTextureVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
#ifdef GL_ES
varying mediump vec2 v_texCoord;
#else
varying vec2 v_texCoord;
#endif
void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

// Outputs the texel unchanged; a colour stored in the vertices has no effect here.
const char* const kShaderPositionTextureFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;
void main()
{
    gl_FragColor = texture2D(CC_Texture0, v_texCoord);
}
)";

// The uniform tint needs no vertex work. Constants in one file are initialised from top to bottom,
// so this line must stay below the source it copies.
const char* const kShaderPositionTextureUColorVert = kShaderPositionTextureVert;

// u_color is zero after linking, which gives transparent black until the drawing code sets it.
const char* const kShaderPositionTextureUColorFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif
uniform vec4 u_color;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;
void main()
{
    gl_FragColor = texture2D(CC_Texture0, v_texCoord) * u_color;
}
)";

// The A8 fragment source reads both the colour and the texture coordinates, which this vertex
// source supplies.
const char* const kShaderPositionTextureA8ColorVert = kShaderPositionTextureColorVert;

// Alpha-only textures (A8): the colour keeps its RGB, its alpha is scaled by the texel's.
const char* const kShaderPositionTextureA8ColorFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;
void main()
{
    gl_FragColor = vec4(v_fragmentColor.rgb, v_fragmentColor.a * texture2D(CC_Texture0, v_texCoord).a);
}
)";

// Draw primitives: one uniform colour and point size.
const char* const kShaderPositionUColorVert = R"(
attribute vec4 a_position;
uniform vec4 u_color;
uniform float u_pointSize;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif
void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    gl_PointSize = u_pointSize;
    v_fragmentColor = u_color;
}
)";

// The uniform colour arrives in the same varying as a vertex colour, so the plain colour source
// fits.
const char* const kShaderPositionUColorFrag = kShaderPositionColorFrag;

// Full colour inside the unit circle of texture coordinates, transparent outside.
const char* const kShaderPositionLengthTextureColorVert = R"(
#ifdef GL_ES
attribute mediump vec4 a_position;
attribute mediump vec2 a_texCoord;
attribute mediump vec4 a_color;
varying mediump vec4 v_color;
varying mediump vec2 v_texcoord;
#else
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying vec4 v_color;
varying vec2 v_texcoord;
#endif
void main()
{
    v_color = vec4(a_color.rgb * a_color.a, a_color.a);
    v_texcoord = a_texCoord;
    gl_Position = CC_MVPMatrix * a_position;
}
)";

// step() gives 1 up to length 1 and 0 beyond: (0.6, 0) gives step(0, 0.4) = 1, (1, 1) gives
// step(0, -0.41) = 0. Outside pixels are output as zero, not discarded. The varying is v_texcoord
// with a small c, unlike v_texCoord in the other sources.
const char* const kShaderPositionLengthTextureColorFrag = R"(
#ifdef GL_ES
varying mediump vec4 v_color;
varying mediump vec2 v_texcoord;
#else
varying vec4 v_color;
varying vec2 v_texcoord;
#endif
void main()
{
    gl_FragColor = v_color * step(0.0, 1.0 - length(v_texcoord));
}
)";

// Greyed-out items: the tinted texel turned to luminance, alpha kept.
const char* const kShaderGreyFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;
void main()
{
    vec4 s = texture2D(CC_Texture0, v_texCoord) * v_fragmentColor;
    float g = dot(s.rgb, vec3(0.222, 0.707, 0.071));
    gl_FragColor = vec4(g, g, g, s.a);
}
)";

} // namespace engine
