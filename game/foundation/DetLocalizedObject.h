// Mix-in of every node that shows localised text: switching the language calls relocalize on each such node
// of the running scene. The node classes here are the plain bases the game's screens derive from.
#pragma once
#include "engine/core/CCLayer.h"
#include "engine/core/CCNode.h"
#include "engine/core/CCNodeRGBA.h"

class DetLocalizedObject {
public:
    virtual ~DetLocalizedObject() = default;
    // Shows the node's texts again in the current language.
    virtual void relocalize() = 0;
};

// Visits a node tree in this order: the node itself (when it is a DetLocalizedObject), then each child in child
// order, depth first. The children are read again after every child: a child removed during the walk is not
// visited later, its siblings are not skipped, and children added during the walk are visited once.
void relocalizeNodeTree(engine::CCNode* node);
// The walk from the director's running scene; nothing happens without a director or a running scene.
void relocalizeRunningScene();

// A node whose relocalize does nothing; subclasses override it.
class DetLocalizedNode : public engine::CCNode, public DetLocalizedObject {
public:
    static DetLocalizedNode* create();
    void relocalize() override {}
};

// A colour node whose relocalize does nothing; subclasses override it.
class DetLocalizedNodeRGBA : public engine::CCNodeRGBA, public DetLocalizedObject {
public:
    static DetLocalizedNodeRGBA* create();
    void relocalize() override {}
};

// A layer whose relocalize does nothing; the game's screens derive from it and override it.
class DetLocalizedLayer : public engine::CCLayer, public DetLocalizedObject {
public:
    static DetLocalizedLayer* create();
    void relocalize() override {}
};
