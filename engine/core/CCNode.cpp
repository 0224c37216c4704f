/*
 * Keeps a tree of nodes, turns their placement into matrices, and draws them parent by parent.
 * Setters only store values and mark the cached matrices as stale; the matrices are rebuilt when a
 * transform is next asked for. Adding or reordering a child sets a flag, and the next visit sorts
 * the children before walking them. Adding and removing also drive the enter and exit calls,
 * depending on whether the parent is running. The camera sits beside the node matrix and affects
 * drawing only. The arrival counter is shared by all nodes in the process and settles the order of
 * siblings with equal z.
 */
#include "engine/core/CCNode.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "engine/core/CCActionManager.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCLog.h"
#include "engine/core/CCScheduler.h"
#include "engine/core/CCTouch.h"
#include "engine/render/CCGLProgram.h"
#include "engine/render/CCMatrixStack.h"

namespace engine {

namespace {

// Starts at 1, so a number handed out is above the 0 held by a node that was never added or has
// already been visited.
uint32_t g_arrivalCounter = 1;

constexpr float kDegToRad = 0.017453292f;

// The children as they are now, each retained until the walk ends, so a callback that removes
// siblings (or the node itself) cannot pull an element out from under the walk.
class ChildSnapshot {
public:
    // A null array, as a node has before its first addChild, gives an empty snapshot, so the walks
    // need no null test of their own.
    explicit ChildSnapshot(CCArray* children)
    {
        if (!children) return;
        m_nodes.reserve(children->count());
        for (CCObject* object : *children) {
            object->retain();
            m_nodes.push_back(static_cast<CCNode*>(object));
        }
    }
    ~ChildSnapshot()
    {
        for (auto it = m_nodes.rbegin(); it != m_nodes.rend(); ++it) (*it)->release();
    }
    // A copy would release the same children a second time in its destructor without having
    // retained them.
    ChildSnapshot(const ChildSnapshot&) = delete;
    ChildSnapshot& operator=(const ChildSnapshot&) = delete;
    const std::vector<CCNode*>& nodes() const { return m_nodes; }
    // Linear search; onEnter uses it to tell children it has already walked from those added
    // during the walk.
    bool contains(CCNode* node) const { return std::find(m_nodes.begin(), m_nodes.end(), node) != m_nodes.end(); }

private:
    std::vector<CCNode*> m_nodes;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// CCCamera

CCCamera::CCCamera() { reset(); }

void CCCamera::reset()
{
    // The tiny z offset keeps eye and centre apart, since a look-at matrix needs a viewing
    // direction. For these vectors it would be the identity apart from a shift of FLT_EPSILON, so
    // the identity is stored directly and the camera starts out not dirty.
    vec3Set(&m_eye, 0.0f, 0.0f, FLT_EPSILON);
    vec3Set(&m_center, 0.0f, 0.0f, 0.0f);
    vec3Set(&m_up, 0.0f, 1.0f, 0.0f);
    mat4Identity(&m_lookAt);
    m_dirty = false;
}

void CCCamera::setEye(float x, float y, float z)
{
    vec3Set(&m_eye, x, y, z);
    m_dirty = true;
}

void CCCamera::setCenter(float x, float y, float z)
{
    vec3Set(&m_center, x, y, z);
    m_dirty = true;
}

void CCCamera::setUp(float x, float y, float z)
{
    vec3Set(&m_up, x, y, z);
    m_dirty = true;
}

void CCCamera::getEye(float& x, float& y, float& z) const
{
    x = m_eye.x;
    y = m_eye.y;
    z = m_eye.z;
}

void CCCamera::getCenter(float& x, float& y, float& z) const
{
    x = m_center.x;
    y = m_center.y;
    z = m_center.z;
}

void CCCamera::getUp(float& x, float& y, float& z) const
{
    x = m_up.x;
    y = m_up.y;
    z = m_up.z;
}

void CCCamera::applyLookAt()
{
    // Several setter calls in a row cost one rebuild, done here at the next draw. The stored
    // matrix is multiplied in on each call, dirty or not.
    if (m_dirty) {
        mat4LookAt(&m_lookAt, &m_eye, &m_center, &m_up);
        m_dirty = false;
    }
    matrixStackMultiply(&m_lookAt);
}

// ---------------------------------------------------------------------------------------------
// CCNode: construction

CCNode::CCNode()
    : m_transform(affineIdentity())
    , m_inverse(affineIdentity())
{
    // Both managers are taken from the director once, at construction, and retained, so the node's
    // pointers stay valid even if the director lets go of them.
    CCDirector* director = CCDirector::instance();
    m_scheduler = director->getScheduler();
    CC_SAFE_RETAIN(m_scheduler);
    m_actionManager = director->getActionManager();
    CC_SAFE_RETAIN(m_actionManager);
}

CCNode::~CCNode()
{
    CC_SAFE_RELEASE(m_actionManager);
    CC_SAFE_RELEASE(m_scheduler);
    CC_SAFE_RELEASE(m_camera);
    CC_SAFE_RELEASE(m_grid);
    CC_SAFE_RELEASE(m_shaderProgram);
    CC_SAFE_RELEASE(m_userObject);
    if (m_children) {
        // Children that someone else still retains outlive this node, and their plain parent
        // pointer would dangle. No exit or cleanup call is sent from here.
        for (CCObject* object : *m_children) static_cast<CCNode*>(object)->setParent(nullptr);
        m_children->release();
    }
}

CCNode* CCNode::create()
{
    CCNode* node = new CCNode();
    return finishCreate(node, node->init());
}

bool CCNode::init() { return true; }

void CCNode::update(float) {}

// Reads the counter without advancing it; only addChild and reorderChild use numbers up.
uint32_t CCNode::nextArrivalOrder() { return g_arrivalCounter; }

// ---------------------------------------------------------------------------------------------
// Placement

void CCNode::markTransformDirty()
{
    // The inverse is computed from the forward matrix, so both go stale together. Descendants need
    // no marking: their cached matrices relate to their own parent's space, and world matrices are
    // composed afresh on each call.
    m_transformDirty = true;
    m_inverseDirty = true;
}

// Also gives the node a new arrival number through reorderChild, even when z is unchanged. With
// siblings A and B at z 0 holding arrivals 1 and 2, A.setZOrder(0) gives A the number 3, so A is
// drawn after B from the next sort on.
void CCNode::setZOrder(int32_t z)
{
    storeZOrder(z);
    if (m_parent) m_parent->reorderChild(this, z);
}

void CCNode::storeZOrder(int32_t z) { m_zOrder = z; }
int32_t CCNode::getZOrder() const { return m_zOrder; }
// No dirty mark is needed, because the depth is not part of the cached 2D matrix; applyTransform
// writes it into the 4x4 matrix on each call.
void CCNode::setDepthZ(float z) { m_depthZ = z; }
float CCNode::getDepthZ() const { return m_depthZ; }

void CCNode::setScaleX(float s)
{
    m_scaleX = s;
    markTransformDirty();
}

float CCNode::getScaleX() const { return m_scaleX; }

void CCNode::setScaleY(float s)
{
    m_scaleY = s;
    markTransformDirty();
}

float CCNode::getScaleY() const { return m_scaleY; }

void CCNode::setScale(float s)
{
    m_scaleX = m_scaleY = s;
    markTransformDirty();
}

// Reports the x factor alone, so it describes the node fully only while both factors are equal.
// getRotation does the same with the x angle.
float CCNode::getScale() const { return m_scaleX; }

void CCNode::setPosition(const CCPoint2D& p)
{
    m_position = p;
    markTransformDirty();
}

const CCPoint2D& CCNode::getPosition() const { return m_position; }

// This and the single-axis setters go through the virtual setPosition, so a subclass that
// overrides that one method sees these moves too.
void CCNode::setPositionXY(float x, float y) { setPosition(CCPoint2D(x, y)); }

void CCNode::getPositionXY(float* x, float* y) const
{
    if (x) *x = m_position.x;
    if (y) *y = m_position.y;
}

void CCNode::setPositionX(float x) { setPosition(CCPoint2D(x, m_position.y)); }
float CCNode::getPositionX() const { return m_position.x; }
void CCNode::setPositionY(float y) { setPosition(CCPoint2D(m_position.x, y)); }
float CCNode::getPositionY() const { return m_position.y; }

void CCNode::setSkewX(float degrees)
{
    m_skewX = degrees;
    markTransformDirty();
}

float CCNode::getSkewX() const { return m_skewX; }

void CCNode::setSkewY(float degrees)
{
    m_skewY = degrees;
    markTransformDirty();
}

float CCNode::getSkewY() const { return m_skewY; }

// The anchor is a fraction of the content size and is also kept multiplied out: a 200 by 100 node
// with anchor (0.5, 0.5) stores (100, 50). setContentSize has to redo the same product, or the
// pivot would stay where the old size put it.
void CCNode::setAnchorPoint(const CCPoint2D& anchor)
{
    if (anchor.equals(m_anchor)) return;
    m_anchor = anchor;
    m_anchorInPoints = CCPoint2D(m_contentSize.width * anchor.x, m_contentSize.height * anchor.y);
    markTransformDirty();
}

const CCPoint2D& CCNode::getAnchorPoint() const { return m_anchor; }
const CCPoint2D& CCNode::getAnchorPointInPoints() const { return m_anchorInPoints; }

void CCNode::setContentSize(const CCSize2D& size)
{
    if (size.equals(m_contentSize)) return;
    m_contentSize = size;
    m_anchorInPoints = CCPoint2D(size.width * m_anchor.x, size.height * m_anchor.y);
    markTransformDirty();
}

const CCSize2D& CCNode::getContentSize() const { return m_contentSize; }
void CCNode::setVisible(bool visible) { m_visible = visible; }
bool CCNode::isVisible() const { return m_visible; }

void CCNode::setRotation(float degrees)
{
    m_rotationX = m_rotationY = degrees;
    markTransformDirty();
}

float CCNode::getRotation() const { return m_rotationX; }

void CCNode::setRotationX(float degrees)
{
    m_rotationX = degrees;
    markTransformDirty();
}

float CCNode::getRotationX() const { return m_rotationX; }

void CCNode::setRotationY(float degrees)
{
    m_rotationY = degrees;
    markTransformDirty();
}

float CCNode::getRotationY() const { return m_rotationY; }
void CCNode::setArrivalOrder(uint32_t order) { m_arrivalOrder = order; }
uint32_t CCNode::getArrivalOrder() const { return m_arrivalOrder; }
void CCNode::setGLStateFlags(int32_t flags) { m_glStateFlags = flags; }
int32_t CCNode::getGLStateFlags() const { return m_glStateFlags; }

void CCNode::setPositionIgnoresAnchor(bool ignores)
{
    if (ignores == m_positionIgnoresAnchor) return;
    m_positionIgnoresAnchor = ignores;
    markTransformDirty();
}

bool CCNode::positionIgnoresAnchor() const { return m_positionIgnoresAnchor; }

// ---------------------------------------------------------------------------------------------
// Children

void CCNode::addChild(CCNode* child) { ENGINE_CHECK(child, "addChild: null child"); addChild(child, child->m_zOrder, child->m_tag); }

void CCNode::addChild(CCNode* child, int32_t zOrder) { ENGINE_CHECK(child, "addChild: null child"); addChild(child, zOrder, child->m_tag); }

// The other overloads end here, filling in the child's current z order and tag. The parent
// pointer, z and arrival number are set before the enter calls, so those callbacks already see the
// child in its place.
void CCNode::addChild(CCNode* child, int32_t zOrder, int32_t tag)
{
    ENGINE_CHECK(child, "addChild: null child");
    ENGINE_CHECK(child->m_parent == nullptr, "addChild: the child already has a parent; remove it from that parent first");
    // Walks from this node up to the root looking for the child. A cycle would make the recursive
    // walks endless and leave the nodes retaining one another.
    for (CCNode* n = this; n; n = n->m_parent)
        ENGINE_CHECK(n != child, "addChild: a node cannot become a child of itself or of its own descendant");

    if (!m_children) m_children = new CCArray(4);
    m_childrenNeedSorting = true;
    m_children->addObject(child);
    child->storeZOrder(zOrder);
    child->setTag(tag);
    child->setParent(this);
    child->setArrivalOrder(g_arrivalCounter++);
    // Under a parent that is not running the child is only stored; it is entered later, when the
    // parent's own onEnter reaches it.
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDone();
    }
}

CCArray* CCNode::getChildren() const { return m_children; }
void CCNode::setParent(CCNode* parent) { m_parent = parent; }
CCNode* CCNode::getParent() const { return m_parent; }

void CCNode::removeFromParent() { removeFromParent(true); }

// May destroy this node if the parent held the last reference, so a caller without its own
// reference must not touch the node afterwards.
void CCNode::removeFromParent(bool cleanup)
{
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void CCNode::removeChild(CCNode* child) { removeChild(child, true); }

void CCNode::detachChild(CCNode* child, bool cleanup)
{
    // While its exit callbacks run, a nested removal of the same child is ignored: it would
    // send the exit calls twice.
    child->m_detaching = true;
    // The parent pointer is still set during these callbacks and during cleanup, so they can reach
    // the parent. It is cleared only afterwards.
    if (m_running) {
        child->onExitTransitionBegin();
        child->onExit();
    }
    // Without cleanup, actions and timers stay registered, paused by onExit, and go on when the
    // node is entered again. That suits moving a running node from one parent to another.
    if (cleanup) child->cleanup();
    child->setParent(nullptr);
    child->m_detaching = false;
}

void CCNode::removeChild(CCNode* child, bool cleanup)
{
    if (!child || !m_children || child->m_parent != this || child->m_detaching) return;
    // setParent is public, so the parent pointer alone does not prove that the child is in this
    // array.
    if (!m_children->containsObject(child)) return;
    // Kept alive until the removal is complete, whatever its exit callbacks do.
    child->retain();
    detachChild(child, cleanup);
    m_children->removeObject(child);
    child->release();
}

void CCNode::removeChildByTag(int32_t tag) { removeChildByTag(tag, true); }

void CCNode::removeChildByTag(int32_t tag, bool cleanup)
{
    CCNode* child = findChildByTag(tag);
    if (child) removeChild(child, cleanup);
}

void CCNode::removeAllChildren() { removeAllChildren(true); }

void CCNode::removeAllChildren(bool cleanup)
{
    if (!m_children || m_children->count() == 0) return;
    // The snapshot holds every child until the end, so the children are destroyed last to first
    // after all of them have been detached, and siblings removed by an exit callback are skipped.
    ChildSnapshot snapshot(m_children);
    // Children that an exit callback adds to this node are not in the snapshot, so they are still
    // in the array when the loop ends.
    for (CCNode* child : snapshot.nodes()) {
        if (child->m_parent != this || child->m_detaching) continue;
        detachChild(child, cleanup);
        m_children->removeObject(child);
    }
}

// Nothing moves in the array yet; the new number puts the child behind its equals in z when
// sortChildren next runs.
void CCNode::reorderChild(CCNode* child, int32_t zOrder)
{
    ENGINE_CHECK(child && child->m_parent == this, "reorderChild: the node is not a child of this node");
    m_childrenNeedSorting = true;
    child->setArrivalOrder(g_arrivalCounter++);
    child->storeZOrder(zOrder);
}

// Insertion sort by z order, then by arrival. For A (z 1, arrival 1), B (z 0, arrival 2) and C (z
// 0, arrival 3), B moves ahead of A, then C moves ahead of A but stops behind B, giving B, C, A.
// An array that is already nearly in order takes few moves.
void CCNode::sortChildren()
{
    if (!m_childrenNeedSorting) return;
    if (m_children) {
        // The pointers are shuffled inside the array's own storage. The same set of children
        // remains, so no retain or release is needed.
        CCObject** items = m_children->data()->items;
        uint32_t n = m_children->count();
        for (uint32_t i = 1; i < n; ++i) {
            CCObject* moving = items[i];
            CCNode* node = static_cast<CCNode*>(moving);
            int32_t z = node->getZOrder();
            uint32_t arrival = node->getArrivalOrder();
            uint32_t j = i;
            while (j > 0) {
                CCNode* before = static_cast<CCNode*>(items[j - 1]);
                int32_t bz = before->getZOrder();
                // Strict comparisons keep the sort stable: siblings equal in both z and arrival
                // stay in array order. Visited nodes depend on this, since visit resets their
                // arrival to 0.
                if (z < bz || (z == bz && arrival < before->getArrivalOrder())) {
                    items[j] = items[j - 1];
                    --j;
                } else {
                    break;
                }
            }
            items[j] = moving;
        }
    }
    m_childrenNeedSorting = false;
}

// Looks at direct children only and returns the first match in array order. With duplicate tags
// the answer can change after a sort, and -1 matches children whose tag was never set.
CCNode* CCNode::findChildByTag(int32_t tag) const
{
    if (!m_children) return nullptr;
    for (CCObject* object : *m_children) {
        CCNode* child = static_cast<CCNode*>(object);
        if (child->m_tag == tag) return child;
    }
    return nullptr;
}

uint32_t CCNode::childCount() const { return m_children ? m_children->count() : 0; }

CCObject* CCNode::getGrid() const { return m_grid; }

void CCNode::setGrid(CCObject* grid)
{
    // Retained before the old one is released, so setting the object already held cannot destroy
    // it in between. setUserObject and setShaderProgram keep the same order.
    CC_SAFE_RETAIN(grid);
    CC_SAFE_RELEASE(m_grid);
    m_grid = grid;
}

int32_t CCNode::getTag() const { return m_tag; }
void CCNode::setTag(int32_t tag) { m_tag = tag; }
void* CCNode::getUserData() const { return m_userData; }
// A plain pointer that the node neither retains nor frees, unlike the user object; its owner must
// keep it valid for as long as it is used.
void CCNode::setUserData(void* data) { m_userData = data; }
CCObject* CCNode::getUserObject() const { return m_userObject; }

void CCNode::setUserObject(CCObject* object)
{
    CC_SAFE_RETAIN(object);
    CC_SAFE_RELEASE(m_userObject);
    m_userObject = object;
}

CCGLProgram* CCNode::getShaderProgram() const { return m_shaderProgram; }

void CCNode::setShaderProgram(CCGLProgram* program)
{
    CC_SAFE_RETAIN(program);
    CC_SAFE_RELEASE(m_shaderProgram);
    m_shaderProgram = program;
}

CCCamera* CCNode::getCamera()
{
    // The node owns the reference from new and gives it up in its destructor. Even a call meant
    // only for reading creates the camera, and from then on applyTransform multiplies in its
    // matrix as well.
    if (!m_camera) m_camera = new CCCamera();
    return m_camera;
}

bool CCNode::isRunning() const { return m_running; }
void CCNode::registerScriptHandler(int32_t handler) { m_scriptHandler = handler; }
void CCNode::unregisterScriptHandler() { m_scriptHandler = 0; }

// ---------------------------------------------------------------------------------------------
// Life cycle. Order: enter is children first, then this node resumes; exit pauses this node first,
// then its children. Every walk goes over a retained snapshot and skips children that a callback
// has removed in the meantime.

void CCNode::onEnter()
{
    {
        ChildSnapshot snapshot(m_children);
        for (CCNode* child : snapshot.nodes())
            if (child->m_parent == this) child->onEnter();
        // Children added by those calls came under a parent not yet running: enter them too.
        if (m_children) {
            // Goes by index and rereads the count, because each onEnter here may add further
            // children to the same array.
            for (uint32_t i = 0; i < m_children->count(); ++i) {
                CCNode* child = static_cast<CCNode*>(m_children->objectAtIndex(i));
                if (!child->m_running && !snapshot.contains(child)) child->onEnter();
            }
        }
    }
    if (m_scheduler) m_scheduler->resumeTarget(this);
    if (m_actionManager) m_actionManager->resumeTarget(this);
    // Set last on purpose: while it is false, addChild only stores a child, and the loop above
    // enters it. Setting it earlier would let addChild send the transition-done call in the middle
    // of this enter pass.
    m_running = true;
}

void CCNode::onEnterTransitionDone()
{
    ChildSnapshot snapshot(m_children);
    for (CCNode* child : snapshot.nodes())
        if (child->m_parent == this) child->onEnterTransitionDone();
}

void CCNode::onExitTransitionBegin()
{
    ChildSnapshot snapshot(m_children);
    for (CCNode* child : snapshot.nodes())
        if (child->m_parent == this) child->onExitTransitionBegin();
}

void CCNode::onExit()
{
    if (m_scheduler) m_scheduler->pauseTarget(this);
    if (m_actionManager) m_actionManager->pauseTarget(this);
    // Cleared before the children are told, so a child added by one of their exit callbacks is
    // stored without being entered.
    m_running = false;
    ChildSnapshot snapshot(m_children);
    for (CCNode* child : snapshot.nodes())
        if (child->m_parent == this) child->onExit();
}

void CCNode::cleanup()
{
    // Unlike onExit, which only pauses, this drops the registrations, so a later onEnter has
    // nothing of them to resume. The child list and the running flag are left alone.
    if (m_actionManager) m_actionManager->removeAllActionsFromTarget(this);
    if (m_scheduler) m_scheduler->unscheduleAllForTarget(this);
    ChildSnapshot snapshot(m_children);
    for (CCNode* child : snapshot.nodes())
        if (child->m_parent == this) child->cleanup();
}

void CCNode::draw() {}

uint32_t CCNode::visitChildAt(uint32_t index, CCNode* child)
{
    child->retain();
    child->visit();
    // The count is tested first because the array may have shrunk. If B in [A, B] removes itself
    // at index 1, the count is 1, so the index stays 1 and the caller's loop ends. In [A, B, C], C
    // has moved to index 1 and is visited next.
    bool stayed = index < m_children->count() && m_children->objectAtIndex(index) == child;
    child->release();
    return stayed ? index + 1 : index;
}

void CCNode::visit()
{
    // Hides the whole subtree, since children are reached only from here. Returning before the
    // push keeps the matrix stack balanced.
    if (!m_visible) return;
    matrixStackPush();
    applyTransform();
    if (m_children && m_children->count() > 0) {
        // Sorts once, before the walk. A child added while drawing is reached at the end of the
        // array this time and takes its sorted place at the next visit.
        sortChildren();
        // By index, re-reading the count: children added while drawing are reached. Each child
        // is held during its own visit in case its drawing removes it; then the walk stays on
        // the index its next sibling moved into.
        uint32_t i = 0;
        while (i < m_children->count()) {
            CCNode* child = static_cast<CCNode*>(m_children->objectAtIndex(i));
            // Children with negative z lie behind the node's own drawing. With z orders -1, 0 and
            // 2, the child at -1 is visited, then this node draws, then come 0 and 2. The sort
            // above is what lets the loop stop at the first child that is not negative.
            if (child->getZOrder() >= 0) break;
            i = visitChildAt(i, child);
        }
        draw();
        while (i < m_children->count()) i = visitChildAt(i, static_cast<CCNode*>(m_children->objectAtIndex(i)));
    } else {
        draw();
    }
    // The order is now fixed by the array itself, and a child added or reordered later gets a
    // number above 0, which places it behind visited siblings of the same z.
    m_arrivalOrder = 0;
    matrixStackPop();
}

// ---------------------------------------------------------------------------------------------
// Scheduler and action manager

void CCNode::setActionManager(CCActionManager* manager)
{
    if (manager == m_actionManager) return;
    // Actions are dropped, not carried over; left behind, they would go on running on this node
    // from a manager it no longer refers to. setScheduler treats timers the same way.
    if (m_actionManager) m_actionManager->removeAllActionsFromTarget(this);
    CC_SAFE_RETAIN(manager);
    CC_SAFE_RELEASE(m_actionManager);
    m_actionManager = manager;
}

CCActionManager* CCNode::getActionManager() const { return m_actionManager; }

void CCNode::setScheduler(CCScheduler* scheduler)
{
    if (scheduler == m_scheduler) return;
    if (m_scheduler) m_scheduler->unscheduleAllForTarget(this);
    CC_SAFE_RETAIN(scheduler);
    CC_SAFE_RELEASE(m_scheduler);
    m_scheduler = scheduler;
}

CCScheduler* CCNode::getScheduler() const { return m_scheduler; }

CCAction* CCNode::startAction(CCAction* action)
{
    ENGINE_CHECK_RET(action, nullptr, "startAction: null action");
    ENGINE_CHECK_RET(m_actionManager, nullptr, "startAction: the node has no action manager");
    // On a node that is not running the action is added paused, and onEnter resumes it. The
    // scheduling methods below pass the same flag for timers.
    m_actionManager->addAction(action, this, !m_running);
    return action;
}

void CCNode::stopAction(CCAction* action)
{
    if (m_actionManager) m_actionManager->removeAction(action);
}

void CCNode::stopActionByTag(int32_t tag)
{
    if (m_actionManager) m_actionManager->removeActionByTag(tag, this);
}

CCAction* CCNode::findActionByTag(int32_t tag)
{
    return m_actionManager ? m_actionManager->getActionByTag(tag, this) : nullptr;
}

void CCNode::stopAllActions()
{
    if (m_actionManager) m_actionManager->removeAllActionsFromTarget(this);
}

void CCNode::scheduleFrameUpdate() { scheduleFrameUpdateWithPriority(0); }

void CCNode::scheduleFrameUpdateWithPriority(int32_t priority)
{
    if (m_scheduler) m_scheduler->scheduleFrameUpdateForTarget(this, priority, !m_running);
}

void CCNode::unscheduleFrameUpdate()
{
    if (m_scheduler) m_scheduler->unscheduleFrameUpdate(this);
}

void CCNode::scheduleCallback(CCTimerCallback callback) { scheduleCallback(callback, 0.0f); }

void CCNode::scheduleCallback(CCTimerCallback callback, float interval)
{
    ENGINE_CHECK(callback, "scheduleCallback: null callback");
    if (m_scheduler) m_scheduler->scheduleCallbackFull(callback, this, interval, CCScheduler::kRepeatForever, 0.0f, !m_running);
}

void CCNode::scheduleCallbackOnce(CCTimerCallback callback, float delay)
{
    ENGINE_CHECK(callback, "scheduleCallbackOnce: null callback");
    // A repeat count of 0 in place of kRepeatForever makes this a single call, and the wait goes
    // into the delay argument instead of the interval.
    if (m_scheduler) m_scheduler->scheduleCallbackFull(callback, this, 0.0f, 0, delay, !m_running);
}

void CCNode::unscheduleCallback(CCTimerCallback callback)
{
    if (!callback || !m_scheduler) return;
    m_scheduler->unscheduleCallback(callback, this);
}

// ---------------------------------------------------------------------------------------------
// Transforms

void CCNode::updateTransform()
{
    // The base node only passes the call down; it computes nothing itself.
    if (!m_children) return;
    for (uint32_t i = 0; i < m_children->count(); ++i)
        static_cast<CCNode*>(m_children->objectAtIndex(i))->updateTransform();
}

CCAffineMatrix CCNode::localToParentTransform()
{
    if (m_transformDirty) {
        float x = m_position.x;
        float y = m_position.y;
        // Adding the anchor offset here cancels the one subtracted below when the node is unscaled
        // and unrotated, so the position then names the local origin. Scaling still pivots on the
        // anchor: at position (0, 0) with anchor offset (50, 25) and scale 2, x becomes 50 - 100 =
        // -50.
        if (m_positionIgnoresAnchor) {
            x += m_anchorInPoints.x;
            y += m_anchorInPoints.y;
        }
        float cx = 1.0f, sx = 0.0f, cy = 1.0f, sy = 0.0f;
        // The two angles are separate: the Y angle turns the matrix's x axis and the X angle its y
        // axis, and equal angles give a plain rotation. The negated sine makes positive degrees
        // turn clockwise when y points up.
        if (m_rotationX != 0.0f || m_rotationY != 0.0f) {
            float rx = m_rotationX * kDegToRad;
            float ry = m_rotationY * kDegToRad;
            cx = std::cos(rx);
            sx = std::sin(-rx);
            cy = std::cos(ry);
            sy = std::sin(-ry);
        }
        bool skewed = m_skewX != 0.0f || m_skewY != 0.0f;
        bool anchored = !m_anchorInPoints.equals(CCPoint2D(0.0f, 0.0f));
        float ax = m_anchorInPoints.x;
        float ay = m_anchorInPoints.y;
        if (!skewed && anchored) {
            // Shifts the origin so that the anchor lands on the position. With position (100,
            // 100), anchor offset (50, 25), scale 2 and no rotation, the origin becomes (0, 50),
            // and local (50, 25) maps to (0 + 100, 50 + 50) = (100, 100).
            x += -cy * ax * m_scaleX + sx * ay * m_scaleY;
            y += -sy * ax * m_scaleX - cx * ay * m_scaleY;
        }
        m_transform = affineMake(cy * m_scaleX, sy * m_scaleX, -sx * m_scaleY, cx * m_scaleY, x, y);
        if (skewed) {
            // Skew has to act on local points before scale and rotation, so it is the first
            // operand. The shortcut above does not account for skew, which is why the anchor shift
            // is left until the combined matrix exists.
            CCAffineMatrix skew = affineMake(1.0f, std::tan(m_skewY * kDegToRad), std::tan(m_skewX * kDegToRad), 1.0f, 0.0f, 0.0f);
            m_transform = affineConcat(skew, m_transform);
            if (anchored) m_transform = affineTranslate(m_transform, -ax, -ay);
        }
        m_transformDirty = false;
    }
    return m_transform;
}

CCAffineMatrix CCNode::parentToLocalTransform()
{
    // Has its own flag, so drawing can refresh the forward matrix without paying for an inversion.
    // The call below also brings the forward matrix up to date if needed.
    if (m_inverseDirty) {
        m_inverse = affineInvert(localToParentTransform());
        m_inverseDirty = false;
    }
    return m_inverse;
}

CCAffineMatrix CCNode::localToWorldTransform()
{
    CCAffineMatrix t = localToParentTransform();
    // Applies this node's matrix first, then each ancestor's up to the root. The result is not
    // cached, because moving any ancestor would outdate it. Cameras and depth are left out, so
    // touch conversion ignores them too.
    for (CCNode* p = m_parent; p; p = p->m_parent) t = affineConcat(t, p->localToParentTransform());
    return t;
}

CCAffineMatrix CCNode::worldToLocalTransform() { return affineInvert(localToWorldTransform()); }

CCRect2D CCNode::getBoundingBox()
{
    // Covers this node's own content size, not its children, and the result is in the parent's
    // space.
    CCRect2D rect(0.0f, 0.0f, m_contentSize.width, m_contentSize.height);
    return affineApplyToRect(localToParentTransform(), rect);
}

CCPoint2D CCNode::worldToLocal(const CCPoint2D& p) { return affineApplyToPoint(worldToLocalTransform(), p); }
CCPoint2D CCNode::localToWorld(const CCPoint2D& p) { return affineApplyToPoint(localToWorldTransform(), p); }

CCPoint2D CCNode::touchToLocal(CCTouch* touch)
{
    ENGINE_CHECK_RET(touch, CCPoint2D(), "touchToLocal: null touch");
    return worldToLocal(touch->getLocation());
}

void CCNode::applyTransform()
{
    CCMat4 m = affineToGLMatrix(localToParentTransform());
    // Element 14 is the z translation of a column-major 4x4 matrix.
    m.mat[14] = m_depthZ;
    matrixStackMultiply(&m);
    if (m_camera) {
        if (m_anchorInPoints.x == 0.0f && m_anchorInPoints.y == 0.0f) {
            m_camera->applyLookAt();
        } else {
            // Moves the origin to the anchor, applies the camera and moves back, so the view
            // pivots on the anchor. With a zero anchor offset both shifts would do nothing and are
            // skipped.
            matrixStackTranslate(m_anchorInPoints.x, m_anchorInPoints.y, 0.0f);
            m_camera->applyLookAt();
            matrixStackTranslate(-m_anchorInPoints.x, -m_anchorInPoints.y, 0.0f);
        }
    }
}

void CCNode::applyAncestorTransforms()
{
    // Recurses to the root first, so matrices are multiplied from the outside in: for root > A >
    // B, a call on B applies root, then A, but not B. Nothing is pushed here, so a caller that
    // needs the old matrix back must save it first.
    if (!m_parent) return;
    m_parent->applyAncestorTransforms();
    m_parent->applyTransform();
}

} // namespace engine
