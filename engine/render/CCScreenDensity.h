// The screen's density in dots per inch, which scrolling code uses for its touch thresholds.
// The platform states the screen's traits at start-up; the density is computed once from them.
#pragma once

namespace engine {

enum class CCDeviceIdiom { Phone, Tablet, Other };

struct CCScreenTraits {
    // A screen that does not answer the scale query counts as scale 1.
    bool answersScale = true;
    float scale = 1.0f;
    // A device that does not answer the idiom query counts as a phone.
    bool answersIdiom = true;
    CCDeviceIdiom idiom = CCDeviceIdiom::Tablet;
};

// Replaces the traits (default: a tablet of scale 1) and forgets the computed density.
void setScreenTraits(const CCScreenTraits& traits);
const CCScreenTraits& screenTraits();
// Scale x 132 on a tablet, 163 on a phone, 160 otherwise, truncated; computed once.
int screenDotsPerInch();

} // namespace engine
