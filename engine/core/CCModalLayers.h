// The layers above every scene and popup (the developer message box, the terms screens): children of one
// holder node that is the director's notification node while any of them is shown, so one never replaces
// another. The holder lives outside the scene graph and is entered by hand, which registers its layers'
// touch receivers.
#pragma once
#include <cstdint>

namespace engine {

class CCNode;

class CCModalLayers {
public:
    // Adds the layer above the scene at the given z order (higher draws on top), making the holder first.
    static void add(CCNode* layer, int32_t zOrder = 0);
    // Takes the layer away; the holder goes with its last layer. Safe while the layer handles a touch.
    static void remove(CCNode* layer);
    // The holder, none while nothing is shown.
    static CCNode* holder();
};

} // namespace engine
