// Sources of the nine built-in shader programs. Each is compiled behind a precision line and the
// built-in uniform header (CC_PMatrix, CC_MVMatrix, CC_MVPMatrix, CC_Time, CC_SinTime,
// CC_CosTime, CC_Random01), so the sources use those names without declaring them.
#pragma once

namespace engine {

extern const char* const kShaderPositionTextureColorVert;
extern const char* const kShaderPositionTextureColorFrag;
extern const char* const kShaderPositionTextureColorAlphaTestFrag;
extern const char* const kShaderPositionColorVert;
extern const char* const kShaderPositionColorFrag;
extern const char* const kShaderPositionTextureVert;
extern const char* const kShaderPositionTextureFrag;
extern const char* const kShaderPositionTextureUColorVert;
extern const char* const kShaderPositionTextureUColorFrag;
extern const char* const kShaderPositionTextureA8ColorVert;
extern const char* const kShaderPositionTextureA8ColorFrag;
extern const char* const kShaderPositionUColorVert;
extern const char* const kShaderPositionUColorFrag;
extern const char* const kShaderPositionLengthTextureColorVert;
extern const char* const kShaderPositionLengthTextureColorFrag;
extern const char* const kShaderGreyFrag;

} // namespace engine
