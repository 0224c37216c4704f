// The scene-graph node: placement, children ordered by z order and arrival, enter/exit propagation,
// and the node's own references to the director's scheduler and action manager.
// Ownership: a parent retains its children; the parent pointer is plain. Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/CCAffineTransform.h"
#include "engine/core/CCGeometry.h"
#include "engine/core/CCObject.h"
#include "engine/render/CCMat4.h"

namespace engine {

class CCAction;
class CCActionManager;
class CCArray;
class CCGLProgram;
class CCScheduler;
class CCTouch;

// Per-node look-at transform, created on the first CCNode::getCamera.
class CCCamera : public CCObject {
public:
    CCCamera();
    // Eye (0, 0, FLT_EPSILON), centre (0, 0, 0), up (0, 1, 0), identity look-at.
    void reset();
    void setEye(float x, float y, float z);
    void setCenter(float x, float y, float z);
    void setUp(float x, float y, float z);
    void getEye(float& x, float& y, float& z) const;
    void getCenter(float& x, float& y, float& z) const;
    void getUp(float& x, float& y, float& z) const;
    bool isDirty() const { return m_dirty; }
    // Rebuilds the look-at matrix when dirty and multiplies the current matrix stack by it.
    void applyLookAt();

private:
    CCVec3 m_eye, m_center, m_up;
    bool m_dirty = false;
    CCMat4 m_lookAt;
};

class CCNode : public CCObject {
public:
    CCNode();
    ~CCNode() override;
    static CCNode* create();

    void update(float dt) override;
    virtual bool init();

    virtual void setZOrder(int32_t z);
    // Stores the z order without asking the parent to re-sort.
    virtual void storeZOrder(int32_t z);
    virtual int32_t getZOrder() const;
    virtual void setDepthZ(float z);
    virtual float getDepthZ() const;
    virtual void setScaleX(float s);
    virtual float getScaleX() const;
    virtual void setScaleY(float s);
    virtual float getScaleY() const;
    virtual void setScale(float s);
    virtual float getScale() const;
    virtual void setPosition(const CCPoint2D& p);
    virtual const CCPoint2D& getPosition() const;
    virtual void setPositionXY(float x, float y);
    virtual void getPositionXY(float* x, float* y) const;
    virtual void setPositionX(float x);
    virtual float getPositionX() const;
    virtual void setPositionY(float y);
    virtual float getPositionY() const;
    virtual void setSkewX(float degrees);
    virtual float getSkewX() const;
    virtual void setSkewY(float degrees);
    virtual float getSkewY() const;
    virtual void setAnchorPoint(const CCPoint2D& anchor);
    virtual const CCPoint2D& getAnchorPoint() const;
    virtual const CCPoint2D& getAnchorPointInPoints() const;
    virtual void setContentSize(const CCSize2D& size);
    virtual const CCSize2D& getContentSize() const;
    virtual void setVisible(bool visible);
    virtual bool isVisible() const;
    virtual void setRotation(float degrees);
    virtual float getRotation() const;
    virtual void setRotationX(float degrees);
    virtual float getRotationX() const;
    virtual void setRotationY(float degrees);
    virtual float getRotationY() const;
    virtual void setArrivalOrder(uint32_t order);
    virtual uint32_t getArrivalOrder() const;
    virtual void setGLStateFlags(int32_t flags);
    virtual int32_t getGLStateFlags() const;
    virtual void setPositionIgnoresAnchor(bool ignores);
    virtual bool positionIgnoresAnchor() const;

    // A null child, or one that already has a parent, is refused (logged).
    virtual void addChild(CCNode* child);
    virtual void addChild(CCNode* child, int32_t zOrder);
    virtual void addChild(CCNode* child, int32_t zOrder, int32_t tag);
    // Null before the first add.
    virtual CCArray* getChildren() const;
    virtual void setParent(CCNode* parent);
    virtual CCNode* getParent() const;
    virtual void removeFromParent();
    virtual void removeFromParent(bool cleanup);
    virtual void removeChild(CCNode* child);
    virtual void removeChild(CCNode* child, bool cleanup);
    virtual void removeChildByTag(int32_t tag);
    virtual void removeChildByTag(int32_t tag, bool cleanup);
    virtual void removeAllChildren();
    virtual void removeAllChildren(bool cleanup);
    virtual void reorderChild(CCNode* child, int32_t zOrder);
    virtual void sortChildren();
    // The grid effect is never active in this system; it is only kept (retained).
    virtual CCObject* getGrid() const;
    virtual void setGrid(CCObject* grid);
    virtual int32_t getTag() const;
    virtual void setTag(int32_t tag);
    virtual void* getUserData() const;
    virtual void setUserData(void* data);
    virtual CCObject* getUserObject() const;
    virtual void setUserObject(CCObject* object);
    virtual CCGLProgram* getShaderProgram() const;
    virtual void setShaderProgram(CCGLProgram* program);
    virtual CCCamera* getCamera();
    virtual bool isRunning() const;
    // Script hooks: no script engine exists, so these only keep the id.
    virtual void registerScriptHandler(int32_t handler);
    virtual void unregisterScriptHandler();

    // Enter: children first (array order), then this node's timers and actions resume.
    virtual void onEnter();
    virtual void onEnterTransitionDone();
    // Exit: this node pauses first, then its children.
    virtual void onExit();
    virtual void onExitTransitionBegin();
    // Removes every action and scheduled callback of the subtree.
    virtual void cleanup();
    virtual void draw();
    virtual void visit();

    virtual void setActionManager(CCActionManager* manager);
    virtual CCActionManager* getActionManager() const;
    virtual void setScheduler(CCScheduler* scheduler);
    virtual CCScheduler* getScheduler() const;
    virtual void updateTransform();
    virtual CCAffineMatrix localToParentTransform();
    virtual CCAffineMatrix parentToLocalTransform();
    virtual CCAffineMatrix localToWorldTransform();
    virtual CCAffineMatrix worldToLocalTransform();

    // Non-virtual helpers.
    CCNode* findChildByTag(int32_t tag) const;
    uint32_t childCount() const;
    CCRect2D getBoundingBox();
    CCPoint2D worldToLocal(const CCPoint2D& p);
    CCPoint2D localToWorld(const CCPoint2D& p);
    CCPoint2D touchToLocal(CCTouch* touch);
    // Multiplies the model-view stack by this node's transform (and camera).
    void applyTransform();
    // Leaves the model-view matrix in this node's parent's space.
    void applyAncestorTransforms();

    CCAction* startAction(CCAction* action);
    void stopAction(CCAction* action);
    void stopActionByTag(int32_t tag);
    CCAction* findActionByTag(int32_t tag);
    void stopAllActions();

    void scheduleFrameUpdate();
    void scheduleFrameUpdateWithPriority(int32_t priority);
    void unscheduleFrameUpdate();
    void scheduleCallback(CCTimerCallback callback);
    void scheduleCallback(CCTimerCallback callback, float interval);
    void scheduleCallbackOnce(CCTimerCallback callback, float delay);
    void unscheduleCallback(CCTimerCallback callback);

    bool childrenNeedSorting() const { return m_childrenNeedSorting; }
    // The process-wide arrival counter's next value (for tests and tools).
    static uint32_t nextArrivalOrder();

protected:
    void markTransformDirty();
    // Exit, clean-up and parent reset for one child; the caller removes it from the array.
    void detachChild(CCNode* child, bool cleanup);
    // Visits one child during this node's visit; returns the index of the next child to visit.
    uint32_t visitChildAt(uint32_t index, CCNode* child);

    float m_rotationX = 0.0f;
    float m_rotationY = 0.0f;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_depthZ = 0.0f;
    CCPoint2D m_position;
    float m_skewX = 0.0f;
    float m_skewY = 0.0f;
    CCPoint2D m_anchorInPoints;
    CCPoint2D m_anchor;
    CCSize2D m_contentSize;
    CCAffineMatrix m_transform;
    CCAffineMatrix m_inverse;
    CCCamera* m_camera = nullptr;
    CCObject* m_grid = nullptr;
    int32_t m_zOrder = 0;
    CCArray* m_children = nullptr;
    CCNode* m_parent = nullptr;
    int32_t m_tag = -1;
    void* m_userData = nullptr;
    CCObject* m_userObject = nullptr;
    CCGLProgram* m_shaderProgram = nullptr;
    int32_t m_glStateFlags = 0;
    uint32_t m_arrivalOrder = 0;
    CCScheduler* m_scheduler = nullptr;
    CCActionManager* m_actionManager = nullptr;
    int32_t m_scriptHandler = 0;
    bool m_running = false;
    bool m_transformDirty = true;
    bool m_inverseDirty = true;
    bool m_visible = true;
    bool m_positionIgnoresAnchor = false;
    bool m_childrenNeedSorting = false;
    bool m_detaching = false;
};

} // namespace engine
