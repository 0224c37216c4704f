/*
 * Hands out new integers autoreleased, so a caller keeps one by retaining it.
 */
#include "engine/core/CCInteger.h"

namespace engine {

CCInteger* CCInteger::create(int32_t value)
{
    auto* integer = new CCInteger(value);
    integer->autorelease();
    return integer;
}

} // namespace engine
