// The three in-memory matrix stacks (model-view, projection, texture) that stand in for
// fixed-function GL's. Created lazily by the first operation, each holding one identity matrix,
// model-view current. Main thread only.
#pragma once
#include "engine/render/CCMat4.h"

namespace engine {

// GL mode numbers selecting a stack.
constexpr unsigned kMatrixModeModelView = 5888;
constexpr unsigned kMatrixModeProjection = 5889;
constexpr unsigned kMatrixModeTexture = 5890;

struct CCMatrixStack {
    static constexpr int kInitialCapacity = 30;
    static constexpr int kGrowth = 50;

    int capacity = 0;
    int count = 0;
    CCMat4* top = nullptr;
    CCMat4* storage = nullptr;
};

// Stack primitives.
void matStackInit(CCMatrixStack* stack);
// Copies the matrix on top, growing the storage by 50 when the push fills it.
void matStackPushValue(CCMatrixStack* stack, const CCMat4* m);
void matStackPopValue(CCMatrixStack* stack);
void matStackRelease(CCMatrixStack* stack);

// Operations on the current stack.
void matrixStackEnsure();
// 5888, 5889 or 5890; anything else keeps the current stack.
void matrixStackSelectMode(unsigned mode);
void matrixStackPush();
// Never pops the first element.
void matrixStackPop();
void matrixStackLoadIdentity();
void matrixStackLoadMatrix(const CCMat4* m);
// top = top x m
void matrixStackMultiply(const CCMat4* m);
void matrixStackTranslate(float x, float y, float z);
// Copies the top of that mode's stack; any other mode leaves out untouched.
void matrixStackGetTop(unsigned mode, CCMat4* out);
// Frees the three stacks; the next operation re-creates them.
void matrixStackFreeAll();
// The stack of a mode, for inspection (null for an unknown mode); creates the stacks.
const CCMatrixStack* matrixStackForMode(unsigned mode);

} // namespace engine
