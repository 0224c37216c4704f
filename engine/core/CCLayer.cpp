/*
 * Connects scene nodes to touch, accelerometer and keypad input, adds opacity and colour with
 * cascading, and draws a plain coloured rectangle. The input setters record a flag and reach the
 * dispatchers only while the layer runs; onEnter registers whatever is enabled and onExit takes it
 * back, leaving the flags for the next entry. In the colour classes a real value is what was set
 * and a displayed value is what the cascade makes of it; the rectangle copies displayed values
 * into vertex colours, which draw hands to GL with the corners.
 */
#include "engine/core/CCLayer.h"

#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCScriptHooks.h"
#include "engine/core/CCTouchDispatcher.h"
#include "engine/render/CCGLProgram.h"
#include "engine/render/CCGLStateCache.h"
#include "engine/render/CCShaderCache.h"

namespace engine {

// ---- CCLayer ----

CCLayer::CCLayer()
{
    setPositionIgnoresAnchor(true);
    setAnchorPoint(CCPoint2D(0.5f, 0.5f));
}

CCLayer::~CCLayer()
{
    CC_SAFE_RELEASE(m_scriptTouchHandler);
    CC_SAFE_RELEASE(m_scriptKeypadHandler);
    CC_SAFE_RELEASE(m_scriptAccelerometerHandler);
}

CCLayer* CCLayer::create()
{
    auto* layer = new CCLayer();
    return finishCreate(layer, layer->init());
}

bool CCLayer::init()
{
    // The content size starts as the director's window size, so without a director the layer can't
    // be initialised.
    if (!CCDirector::hasInstance()) return false;
    setContentSize(CCDirector::instance()->getWinSize());
    m_touchEnabled = false;
    m_accelerometerEnabled = false;
    return true;
}

bool CCLayer::touchBegan(CCTouch*, CCEvent*) { return true; }
void CCLayer::touchMoved(CCTouch*, CCEvent*) {}
void CCLayer::touchEnded(CCTouch*, CCEvent*) {}
void CCLayer::touchCancelled(CCTouch*, CCEvent*) {}
void CCLayer::touchesBegan(CCSet*, CCEvent*) {}
void CCLayer::touchesMoved(CCSet*, CCEvent*) {}
void CCLayer::touchesEnded(CCSet*, CCEvent*) {}
void CCLayer::touchesCancelled(CCSet*, CCEvent*) {}
void CCLayer::didAccelerate(CCAcceleration*) {}
void CCLayer::onBackKey() {}
void CCLayer::onMenuKey() {}

void CCLayer::registerForTouches()
{
    CCTouchDispatcher* dispatcher = CCDirector::instance()->getTouchDispatcher();
    // A script handler overrides the layer's own touch mode and priority.
    if (m_scriptTouchHandler) {
        if (m_scriptTouchHandler->isMultiTouch())
            dispatcher->addStandardDelegate(this, 0);
        else
            dispatcher->addTargetedDelegate(this, m_scriptTouchHandler->getPriority(), m_scriptTouchHandler->swallows());
        return;
    }
    // All-at-once registration uses priority 0 whatever m_touchPriority holds; one-by-one uses the
    // layer's priority and asks for swallowing.
    if (m_touchMode == kCCTouchesAllAtOnce)
        dispatcher->addStandardDelegate(this, 0);
    else
        dispatcher->addTargetedDelegate(this, getTouchPriority(), true);
}

// Only stores the entry. registerForTouches reads it, so a layer already registered keeps its old
// registration until the next one.
void CCLayer::setScriptTouchHandler(int32_t handler, bool multiTouch, int32_t priority, bool swallows)
{
    clearScriptTouchHandler();
    m_scriptTouchHandler = CCTouchScriptHandlerEntry::create(handler, multiTouch, priority, swallows);
    m_scriptTouchHandler->retain();
}

void CCLayer::clearScriptTouchHandler() { CC_SAFE_RELEASE_NULL(m_scriptTouchHandler); }

bool CCLayer::isTouchEnabled() const { return m_touchEnabled; }

void CCLayer::setTouchEnabled(bool enabled)
{
    // Equal values stop here, so a layer isn't registered twice.
    if (m_touchEnabled == enabled) return;
    m_touchEnabled = enabled;
    // Outside the running state the flag is enough: onEnter acts on it.
    if (!m_running) return;
    if (enabled)
        registerForTouches();
    else
        CCDirector::instance()->getTouchDispatcher()->removeDelegate(this);
}

void CCLayer::setTouchMode(CCTouchMode mode)
{
    if (m_touchMode == mode) return;
    m_touchMode = mode;
    if (m_touchEnabled) {
        // The mode is read at registration, so the layer is taken out and registered anew. Off and
        // on are both needed, since setTouchEnabled ignores an unchanged value.
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

CCTouchMode CCLayer::getTouchMode() const { return m_touchMode; }

void CCLayer::setTouchPriority(int32_t priority)
{
    if (m_touchPriority == priority) return;
    m_touchPriority = priority;
    // Registers anew as setTouchMode does; the new priority counts only for one-by-one touches
    // without a script handler.
    if (m_touchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

int32_t CCLayer::getTouchPriority() const { return m_touchPriority; }
bool CCLayer::isAccelerometerEnabled() const { return m_accelerometerEnabled; }

void CCLayer::setAccelerometerEnabled(bool enabled)
{
    if (m_accelerometerEnabled == enabled) return;
    m_accelerometerEnabled = enabled;
    if (m_running) CCDirector::instance()->getAccelerometer()->setDelegate(enabled ? this : nullptr);
}

void CCLayer::setAccelerometerInterval(double seconds)
{
    // The interval isn't stored: a call before the layer runs or while its accelerometer flag is
    // off has no effect.
    if (m_accelerometerEnabled && m_running)
        CCDirector::instance()->getAccelerometer()->setInterval(static_cast<float>(seconds));
}

bool CCLayer::isKeypadEnabled() const { return m_keypadEnabled; }

void CCLayer::setKeypadEnabled(bool enabled)
{
    if (m_keypadEnabled == enabled) return;
    m_keypadEnabled = enabled;
    if (!m_running) return;
    CCKeypadDispatcher* keypad = CCDirector::instance()->getKeypadDispatcher();
    if (enabled)
        keypad->addDelegate(this);
    else
        keypad->removeDelegate(this);
}

void CCLayer::onEnter()
{
    // Calls registerForTouches directly because setTouchEnabled(true) would return at its equality
    // check. It comes before CCNode::onEnter, so this layer registers ahead of anything that call
    // registers.
    if (m_touchEnabled) registerForTouches();
    CCNode::onEnter();
    CCDirector* director = CCDirector::instance();
    if (m_accelerometerEnabled) director->getAccelerometer()->setDelegate(this);
    if (m_keypadEnabled) director->getKeypadDispatcher()->addDelegate(this);
}

void CCLayer::onExit()
{
    CCDirector* director = CCDirector::instance();
    if (m_touchEnabled) director->getTouchDispatcher()->removeDelegate(this);
    if (m_accelerometerEnabled) director->getAccelerometer()->setDelegate(nullptr);
    if (m_keypadEnabled) director->getKeypadDispatcher()->removeDelegate(this);
    CCNode::onExit();
}

void CCLayer::onEnterTransitionDone()
{
    // Sets the delegate a second time: another layer's onExit between onEnter and this call can
    // have replaced it with null.
    if (m_accelerometerEnabled) CCDirector::instance()->getAccelerometer()->setDelegate(this);
    CCNode::onEnterTransitionDone();
}

// ---- CCLayerRGBA ----

CCLayerRGBA* CCLayerRGBA::create()
{
    auto* layer = new CCLayerRGBA();
    return finishCreate(layer, layer->init());
}

bool CCLayerRGBA::init()
{
    if (!CCLayer::init()) return false;
    m_displayedOpacity = m_realOpacity = 255;
    m_displayedColor = m_realColor = kColorWhite;
    setCascadeOpacityEnabled(false);
    setCascadeColorEnabled(false);
    return true;
}

uint8_t CCLayerRGBA::getOpacity() const { return m_realOpacity; }
uint8_t CCLayerRGBA::getDisplayedOpacity() const { return m_displayedOpacity; }

void CCLayerRGBA::setOpacity(uint8_t opacity)
{
    // At first the displayed value equals the set one; only with cascading is the parent's value
    // worked in right away and passed on to the children.
    m_displayedOpacity = m_realOpacity = opacity;
    if (m_cascadeOpacity) updateDisplayedOpacity(parentCascadeOpacity(m_parent));
}

void CCLayerRGBA::updateDisplayedOpacity(uint8_t parentOpacity)
{
    m_displayedOpacity = cascadeChannel(m_realOpacity, parentOpacity);
    if (m_cascadeOpacity) passOpacityToChildren(m_children, m_displayedOpacity);
}

bool CCLayerRGBA::isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
// Stores the flag only; displayed values follow at the next setOpacity or updateDisplayedOpacity.
void CCLayerRGBA::setCascadeOpacityEnabled(bool enabled) { m_cascadeOpacity = enabled; }
CCColorRGB8 CCLayerRGBA::getColor() const { return m_realColor; }
CCColorRGB8 CCLayerRGBA::getDisplayedColor() const { return m_displayedColor; }

void CCLayerRGBA::setColor(const CCColorRGB8& color)
{
    m_displayedColor = m_realColor = color;
    if (m_cascadeColor) updateDisplayedColor(parentCascadeColor(m_parent));
}

void CCLayerRGBA::updateDisplayedColor(const CCColorRGB8& parentColor)
{
    m_displayedColor = cascadeColor(m_realColor, parentColor);
    if (m_cascadeColor) passColorToChildren(m_children, m_displayedColor);
}

bool CCLayerRGBA::isCascadeColorEnabled() const { return m_cascadeColor; }
void CCLayerRGBA::setCascadeColorEnabled(bool enabled) { m_cascadeColor = enabled; }
void CCLayerRGBA::setOpacityModifiesRGB(bool) {}
bool CCLayerRGBA::opacityModifiesRGB() const { return false; }

// ---- CCLayerColor ----

CCLayerColor* CCLayerColor::create()
{
    auto* layer = new CCLayerColor();
    return finishCreate(layer, layer->init());
}

CCLayerColor* CCLayerColor::create(const CCColorRGBA8& color, float width, float height)
{
    auto* layer = new CCLayerColor();
    return finishCreate(layer, layer->initWithColor(color, width, height));
}

CCLayerColor* CCLayerColor::create(const CCColorRGBA8& color)
{
    auto* layer = new CCLayerColor();
    return finishCreate(layer, layer->initWithColor(color));
}

bool CCLayerColor::init() { return initWithColor(CCColorRGBA8(0, 0, 0, 0)); }

bool CCLayerColor::initWithColor(const CCColorRGBA8& color, float width, float height)
{
    // A layer whose base could not initialise is no layer: report it.
    if (!CCLayer::init()) return false;
    m_blend = CCBlendPair(0x302, 0x303);
    // CCLayer::init was called directly, so the real and displayed values that CCLayerRGBA::init
    // would make opaque white are taken from the color here.
    m_displayedColor = m_realColor = CCColorRGB8(color.r, color.g, color.b);
    m_displayedOpacity = m_realOpacity = color.a;
    // Clears the corners before setContentSize, which writes only the coordinates that can differ
    // from zero.
    for (Vertex2F& v : m_squareVertices) v = Vertex2F();
    refreshColors();
    setContentSize(CCSize2D(width, height));
    setShaderProgram(CCShaderCache::instance()->getProgram(kShaderPositionColor));
    return true;
}

bool CCLayerColor::initWithColor(const CCColorRGBA8& color)
{
    // Checked here because the window size is needed before the other overload runs CCLayer::init.
    if (!CCDirector::hasInstance()) return false;
    CCSize2D size = CCDirector::instance()->getWinSize();
    return initWithColor(color, size.width, size.height);
}

CCBlendPair CCLayerColor::getBlendFunc() const { return m_blend; }
void CCLayerColor::setBlendFunc(const CCBlendPair& blend) { m_blend = blend; }

void CCLayerColor::refreshColors()
{
    // Scales bytes to the range 0 to 1, so 51 becomes 0.2; the four corners share one colour.
    for (CCColorRGBAF& c : m_squareColors)
        c = CCColorRGBAF(m_displayedColor.r / 255.0f, m_displayedColor.g / 255.0f, m_displayedColor.b / 255.0f,
                         m_displayedOpacity / 255.0f);
}

void CCLayerColor::setContentSize(const CCSize2D& size)
{
    // Corners stand in triangle strip order: a 100x50 layer gives (0,0), (100,0), (0,50),
    // (100,50).
    m_squareVertices[1].x = size.width;
    m_squareVertices[2].y = size.height;
    m_squareVertices[3].x = size.width;
    m_squareVertices[3].y = size.height;
    CCLayerRGBA::setContentSize(size);
}

void CCLayerColor::draw()
{
    CCGLProgram* program = getShaderProgram();
    if (!program) return;
    // Uniforms are written to the active program, so activation comes first.
    program->activate();
    program->setBuiltinUniforms();
    glStateEnableVertexAttribs(kVertexAttribFlagPosition | kVertexAttribFlagColor);
    // The pointers refer to the member arrays, which GL reads at glDrawArrays; this relies on no
    // buffer being bound to GL_ARRAY_BUFFER. Stride 0 means the elements are tightly packed.
    glVertexAttribPointer(kVertexAttribPosition, 2, GL_FLOAT, GL_FALSE, 0, m_squareVertices);
    glVertexAttribPointer(kVertexAttribColor, 4, GL_FLOAT, GL_FALSE, 0, m_squareColors);
    glStateBlendFunc(m_blend.src, m_blend.dst);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glStateAddDrawCalls(1);
}

void CCLayerColor::setOpacity(uint8_t opacity)
{
    CCLayerRGBA::setOpacity(opacity);
    // Runs after the base class has settled the displayed opacity, from which the vertex colours
    // are rebuilt.
    refreshColors();
}

void CCLayerColor::setColor(const CCColorRGB8& color)
{
    CCLayerRGBA::setColor(color);
    refreshColors();
}

} // namespace engine
