// Mix-in of every node that shows localised text: switching the language calls relocalize on each such node
// of the running scene.
#pragma once

class DetLocalizedObject {
public:
    virtual ~DetLocalizedObject() = default;
    // Shows the node's texts again in the current language.
    virtual void relocalize() = 0;
};

// Relocalises the director's running scene: each node that is a DetLocalizedObject, then its children in
// child order, recursively. Nothing happens without a running scene.
void relocalizeRunningScene();
