/*
 * Types a text out one character at a time, driven by the frame update. fullText holds the whole
 * text and index the byte position reached in it. When the next word would wrap, a second label
 * types it at the start of the new line, and the main label takes the word over once it is
 * complete. This keeps a word from starting on one line and jumping to the next halfway through.
 */
#include "game/caseflow/WaitForItLabel.h"

#include "engine/core/CCDirector.h"

using namespace engine;

WaitForItLabel::~WaitForItLabel()
{
    if (spillLabel)
        spillLabel->release();
}

WaitForItLabel* WaitForItLabel::create(const std::string& text, const char* fontName, const CCSize2D& dimensions,
                                       int horizontalAlignment, int verticalAlignment, float fontSize)
{
    auto* label = new WaitForItLabel();
    // Starts empty; the text is kept aside until update or showAll displays it.
    if (!label->initWithText("", fontName, dimensions, horizontalAlignment, verticalAlignment, fontSize))
        return finishCreate(label, false);
    label->setAnchorPoint(CCPoint2D(0, 1));
    label->fullText = text;
    label->length = static_cast<int>(text.size());
    return finishCreate(label, true);
}

int WaitForItLabel::characterLength(const std::string& text, int index)
{
    // Counts the UTF-8 continuation bytes, 10xxxxxx, after the first byte. For C3 A9 the result is
    // 2, so a character is not cut in half. At the end of the text it is still 1, which carries
    // index past length and lets update finish.
    int n = 1;
    const int size = static_cast<int>(text.size());
    while (n < 4 && index + n < size && (static_cast<unsigned char>(text[index + n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

void WaitForItLabel::removeSpillLabel()
{
    if (!spillLabel)
        return;
    spillLabel->removeFromParent(true);
    spillLabel->release();
    spillLabel = nullptr;
}

void WaitForItLabel::startTyping(float delay)
{
    removeSpillLabel();
    letterDelay = delay;
    scheduleFrameUpdate();
}

void WaitForItLabel::showAll()
{
    unscheduleFrameUpdate();
    removeSpillLabel();
    display(fullText);
    finished = true;
}

void WaitForItLabel::showText(const std::string& text)
{
    unscheduleFrameUpdate();
    display(text);
    finished = true;
}

void WaitForItLabel::display(const std::string& text)
{
    setString(text.c_str());
}

float WaitForItLabel::heightWith(const std::string& text)
{
    // Measures by really setting the text, so the current string is copied first and put back
    // afterwards.
    const std::string current = getString();
    setString(text.c_str());
    const float height = getContentSize().height;
    setString(current.c_str());
    return height;
}

void WaitForItLabel::update(float dt)
{
    elapsed += dt;
    if (elapsed < letterDelay)
        return;
    if (index > length) {
        unscheduleFrameUpdate();
        finished = true;
        return;
    }
    // Keeps the remainder, so the pace holds on average. With a delay of 0.05 and frames of 0.033,
    // the second frame types and 0.016 carries over.
    elapsed -= letterDelay;

    if (spillLabel) {
        // index advanced along with the spill, so the main text now includes the whole word.
        // Control falls through to test the word after it in the same frame.
        if (spillIndex > spillLength) {
            removeSpillLabel();
            display(fullText.substr(0, static_cast<size_t>(index)));
        } else {
            index += characterLength(fullText, index);
            spillLabel->setString(spillText.substr(0, static_cast<size_t>(spillIndex)).c_str());
            spillIndex += characterLength(spillText, spillIndex);
            return;
        }
    }

    shownText = fullText.substr(0, static_cast<size_t>(std::min(index, length)));
    if (!shownText.empty() && shownText.back() == ' ' && index < length) {
        size_t end = fullText.find(' ', static_cast<size_t>(index));
        // The word keeps its trailing space: in "go on now" with index 3, the word is "on ".
        end = end == std::string::npos ? fullText.size() : end + 1;
        const std::string word = fullText.substr(static_cast<size_t>(index), end - static_cast<size_t>(index));
        const float current = getContentSize().height;
        const float grown = heightWith(shownText + word) - current;
        // Growth means the word wraps; the half point absorbs rounding.
        if (grown > 0.5f && getParent()) {
            spillText = word;
            spillLength = static_cast<int>(word.size());
            spillIndex = characterLength(spillText, 0);
            const CCSize2D win = CCDirector::instance()->getWinSize();
            RVKLabelTTF* spill = RVKLabelTTF::create(spillText.substr(0, static_cast<size_t>(spillIndex)).c_str(),
                                                     getFontName(), CCSize2D(win.width, 0), kAlignLeft, kAlignTop,
                                                     getFontSize());
            if (spill) {
                spill->setColor(getColor());
                spill->setAnchorPoint(CCPoint2D(0, 0));
                // Where the new line begins: the grown height below the label's bottom-left corner.
                const CCPoint2D world = localToWorld(CCPoint2D(0, -grown));
                spill->setPosition(getParent()->worldToLocal(world));
                getParent()->addChild(spill, getZOrder() + 100);
                // The spill is a child of the parent, not of this label, so the extra reference
                // keeps the pointer valid until removeSpillLabel or the destructor releases it.
                spill->retain();
                spillLabel = spill;
                spillIndex += characterLength(spillText, spillIndex);
                index += characterLength(fullText, index);
                return;
            }
        }
    }
    index += characterLength(fullText, index);
    display(shownText);
}
