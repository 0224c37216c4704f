/*
 * Keeps the model-view, projection and texture stacks as process-wide state, with g_current
 * marking the one that push, pop, load, multiply and translate act on. Each operation except pop
 * and free first runs matrixStackEnsure, which gives every stack an identity matrix, so top can be
 * dereferenced without a check. Selecting a mode only moves g_current, and reading by mode leaves
 * it where it is. Freeing returns everything to the unbuilt state.
 */
#include "engine/render/CCMatrixStack.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace engine {

namespace {
CCMatrixStack g_modelView;
CCMatrixStack g_projection;
CCMatrixStack g_texture;
CCMatrixStack* g_current = nullptr;
bool g_initialised = false;

CCMatrixStack* stackForMode(unsigned mode)
{
    switch (mode) {
    case kMatrixModeModelView: return &g_modelView;
    case kMatrixModeProjection: return &g_projection;
    case kMatrixModeTexture: return &g_texture;
    default: return nullptr;
    }
}
} // namespace

// Replaces the storage pointer without freeing what it held, so the stack passed in must have no
// storage.
void matStackInit(CCMatrixStack* stack)
{
    stack->storage = static_cast<CCMat4*>(std::malloc(sizeof(CCMat4) * CCMatrixStack::kInitialCapacity));
    if (!stack->storage)
        std::abort();
    stack->capacity = CCMatrixStack::kInitialCapacity;
    stack->count = 0;
    stack->top = nullptr;
}

void matStackPushValue(CCMatrixStack* stack, const CCMat4* m)
{
    // Copy first: m may point at the current top, inside the storage.
    CCMat4 value = *m;
    if (!stack->storage)
        matStackInit(stack);
    stack->storage[stack->count] = value;
    stack->top = &stack->storage[stack->count];
    ++stack->count;
    // Growing as soon as a push fills the block leaves a free slot for the next push, so the write
    // above needs no bounds check. The 30th push raises the capacity from 30 to 80.
    if (stack->count >= stack->capacity) {
        int capacity = stack->capacity + CCMatrixStack::kGrowth;
        auto* grown = static_cast<CCMat4*>(std::malloc(sizeof(CCMat4) * capacity));
        if (!grown)
            std::abort();
        std::memcpy(grown, stack->storage, sizeof(CCMat4) * stack->count);
        std::free(stack->storage);
        stack->storage = grown;
        stack->capacity = capacity;
        // The old block is gone, so top has to be pointed at the same element in the new one.
        stack->top = &stack->storage[stack->count - 1];
    }
}

// Keeps the capacity for later pushes. Removing the last element leaves top null.
void matStackPopValue(CCMatrixStack* stack)
{
    if (stack->count == 0)
        return;
    --stack->count;
    stack->top = stack->count > 0 ? &stack->storage[stack->count - 1] : nullptr;
}

void matStackRelease(CCMatrixStack* stack)
{
    std::free(stack->storage);
    stack->storage = nullptr;
    stack->top = nullptr;
    stack->capacity = 0;
    stack->count = 0;
}

void matrixStackEnsure()
{
    if (g_initialised)
        return;
    CCMat4 identity;
    mat4Identity(&identity);
    for (CCMatrixStack* stack : {&g_modelView, &g_projection, &g_texture}) {
        matStackInit(stack);
        matStackPushValue(stack, &identity);
    }
    g_current = &g_modelView;
    g_initialised = true;
}

void matrixStackSelectMode(unsigned mode)
{
    matrixStackEnsure();
    if (CCMatrixStack* stack = stackForMode(mode))
        g_current = stack;
}

void matrixStackPush()
{
    matrixStackEnsure();
    matStackPushValue(g_current, g_current->top);
}

void matrixStackPop()
{
    // The first element stays: an unbalanced pop is a caller error, not a reason to lose the stack.
    if (!g_initialised || g_current->count <= 1)
        return;
    matStackPopValue(g_current);
}

void matrixStackLoadIdentity()
{
    matrixStackEnsure();
    mat4Identity(g_current->top);
}

void matrixStackLoadMatrix(const CCMat4* m)
{
    matrixStackEnsure();
    mat4Assign(g_current->top, m);
}

void matrixStackMultiply(const CCMat4* m)
{
    matrixStackEnsure();
    mat4Multiply(g_current->top, g_current->top, m);
}

void matrixStackTranslate(float x, float y, float z)
{
    matrixStackEnsure();
    CCMat4 translation;
    mat4Translation(&translation, x, y, z);
    // The translation is the right-hand factor, so it takes effect in the coordinate space the
    // current top already defines.
    mat4Multiply(g_current->top, g_current->top, &translation);
}

void matrixStackGetTop(unsigned mode, CCMat4* out)
{
    matrixStackEnsure();
    if (CCMatrixStack* stack = stackForMode(mode))
        mat4Assign(out, stack->top);
}

void matrixStackFreeAll()
{
    matStackRelease(&g_modelView);
    matStackRelease(&g_projection);
    matStackRelease(&g_texture);
    g_current = nullptr;
    g_initialised = false;
}

const CCMatrixStack* matrixStackForMode(unsigned mode)
{
    matrixStackEnsure();
    return stackForMode(mode);
}

} // namespace engine
