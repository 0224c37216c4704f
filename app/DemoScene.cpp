#include "app/DemoScene.h"

#include <GLES2/gl2.h>

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCScene.h"
#include "engine/core/CCTouch.h"
#include "engine/core/CCTouchDispatcher.h"
#include "engine/render/CCGLProgram.h"
#include "engine/render/CCGLStateCache.h"
#include "engine/render/CCShaderCache.h"

namespace app {

using namespace engine;

const CCColorRGB8 kDemoBackground{24, 40, 72};
const CCColorRGB8 kDemoSwinger{240, 150, 30};
const CCColorRGB8 kDemoMarker{60, 200, 90};
const CCColorRGB8 kDemoReference{200, 40, 40};

DemoColorQuad* DemoColorQuad::create(const CCColorRGB8& color, float width, float height) {
    DemoColorQuad* q = new DemoColorQuad();
    if (!q->init()) {
        delete q;
        return nullptr;
    }
    q->setColor(color);
    q->setContentSize(CCSize2D(width, height));
    q->autorelease();
    return q;
}

void DemoColorQuad::draw() {
    CCGLProgram* program = CCShaderCache::instance()->getProgram(kShaderPositionUColor);
    if (!program) return;
    program->activate();
    program->setBuiltinUniforms();
    const CCColorRGB8 c = getDisplayedColor();
    const float a = getDisplayedOpacity() / 255.0f;
    // Premultiplied, for the director's (ONE, ONE_MINUS_SRC_ALPHA) blending.
    program->setUniformVec4(program->uniformLocation("u_color"), c.r / 255.0f * a, c.g / 255.0f * a, c.b / 255.0f * a, a);
    glStateEnableVertexAttribs(kVertexAttribFlagPosition);
    const CCSize2D s = getContentSize();
    const GLfloat vertices[] = {0, 0, s.width, 0, 0, s.height, s.width, s.height};
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glStateAddDrawCalls(1);
}

DemoTouchLayer* DemoTouchLayer::create() {
    DemoTouchLayer* l = new DemoTouchLayer();
    if (!l->init()) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

void DemoTouchLayer::onEnter() {
    CCDirector::instance()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
    CCNode::onEnter();
}

void DemoTouchLayer::onExit() {
    CCDirector::instance()->getTouchDispatcher()->removeDelegate(this);
    CCNode::onExit();
}

void DemoTouchLayer::moveMarker(CCTouch* touch) {
    if (CCNode* marker = findChildByTag(kDemoTagMarker)) marker->setPosition(worldToLocal(touch->getLocation()));
}

bool DemoTouchLayer::touchBegan(CCTouch* touch, CCEvent*) {
    moveMarker(touch);
    return true;
}
void DemoTouchLayer::touchMoved(CCTouch* touch, CCEvent*) { moveMarker(touch); }
void DemoTouchLayer::touchEnded(CCTouch* touch, CCEvent*) { moveMarker(touch); }
void DemoTouchLayer::touchCancelled(CCTouch*, CCEvent*) {}

CCScene* createDemoScene() {
    CCScene* scene = CCScene::create();
    const CCSize2D win = CCDirector::instance()->getWinSize();
    scene->setContentSize(win);

    DemoColorQuad* background = DemoColorQuad::create(kDemoBackground, win.width, win.height);
    background->setTag(kDemoTagBackground);
    scene->addChild(background, -1);

    // The reference block stays at the lower right; the swinger moves across the upper half.
    DemoColorQuad* reference = DemoColorQuad::create(kDemoReference, 60, 60);
    reference->setTag(kDemoTagReference);
    reference->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    reference->setPosition(CCPoint2D(win.width - 120, 100));
    scene->addChild(reference);

    DemoColorQuad* swinger = DemoColorQuad::create(kDemoSwinger, 100, 100);
    swinger->setTag(kDemoTagSwinger);
    swinger->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    const float swing = win.width * 0.3f;
    swinger->setPosition(CCPoint2D(win.width / 2 - swing / 2, win.height * 0.75f));
    scene->addChild(swinger);
    CCActionInterval* there = CCEaseSineInOut::create(CCMoveBy::create(2.0f, CCPoint2D(swing, 0)));
    CCActionInterval* back = CCEaseSineInOut::create(CCMoveBy::create(2.0f, CCPoint2D(-swing, 0)));
    swinger->startAction(CCRepeatForever::create(CCSequence::createFromPair(there, back)));

    DemoTouchLayer* touchLayer = DemoTouchLayer::create();
    touchLayer->setTag(kDemoTagTouchLayer);
    touchLayer->setContentSize(win);
    scene->addChild(touchLayer, 1);
    DemoColorQuad* marker = DemoColorQuad::create(kDemoMarker, 80, 80);
    marker->setTag(kDemoTagMarker);
    marker->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    marker->setPosition(CCPoint2D(DemoTouchLayer::kMarkerStartX, DemoTouchLayer::kMarkerStartY));
    touchLayer->addChild(marker);
    return scene;
}

} // namespace app
