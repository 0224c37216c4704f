// The large folder front that rises over the case selector's drawer to carry a chapter cover.
#pragma once
#include "engine/core/CCNode.h"

class CaseSelectorFrontFile : public engine::CCNode {
public:
    static CaseSelectorFrontFile* create();
    bool init() override;
};
