// The collage of photos and papers that covers a chapter on the case selector's front file, built from a layered
// picture layout under "Chapters_Covers". Its size is the bounding box of its pictures, its anchor the centre.
#pragma once
#include <string>

#include "engine/core/CCNode.h"

class CaseChapterPhotos : public engine::CCNode {
public:
    // Autoreleased; a file that cannot be read gives an empty collage of size zero.
    static CaseChapterPhotos* create(const std::string& fileName);
    bool initWithFile(const std::string& fileName);
    engine::CCNode* getInner() const { return inner; }

private:
    engine::CCNode* inner = nullptr;
};
