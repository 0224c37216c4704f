// What every node that draws with one texture and one blend pair offers (sprites, batch nodes,
// particle systems).
#pragma once
#include "engine/core/CCBlendPair.h"

namespace engine {

class CCTexture2D;

class CCTextureProtocol {
public:
    virtual ~CCTextureProtocol() = default;
    virtual void setBlendFunc(const CCBlendPair& blend) = 0;
    virtual CCBlendPair getBlendFunc() const = 0;
    virtual CCTexture2D* getTexture() const = 0;
    virtual void setTexture(CCTexture2D* texture) = 0;
};

} // namespace engine
