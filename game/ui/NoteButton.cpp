/*
 * Builds two parallel node trees, one for the normal look and one for the pressed look, each with
 * its own copy of the note and of the caption or icon, because a node can have only one parent.
 * init fills both trees, hands them to the menu item base and then re-anchors them. The caption
 * setters write to both copies, so text, colour and size stay the same while the button is held;
 * the size getter reads the normal copy alone.
 */
#include "game/ui/NoteButton.h"

#include <cmath>

#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/ui/DetSprite.h"

using namespace engine;

NoteButton* NoteButton::create(CCObject* target, CCMenuCallback selector, const std::string& noteImage,
                               const std::string& captionKey, const std::string& iconImage, const CCSize2D& size)
{
    auto* button = new NoteButton();
    return finishCreate(button, button->init(target, selector, noteImage, captionKey, iconImage, size));
}

bool NoteButton::init(CCObject* target, CCMenuCallback selector, const std::string& noteImage,
                      const std::string& captionKey, const std::string& iconImage, const CCSize2D& size)
{
    normalImage_ = CCNode::create();
    pressedImage_ = CCNode::create();
    DetSprite* notes[2] = {DetSprite::createFromFrameName(noteImage), DetSprite::createFromFrameName(noteImage)};
    const CCSize2D natural = notes[0]->getContentSize();
    float scaleX = 1.0f, scaleY = 1.0f;
    // Each axis scales by itself, so the note may be stretched: a 100 x 50 note asked for at 200 x
    // 0 gets scales 2 and 1 and ends as 200 x 50. The test of the natural size avoids a division
    // by zero.
    if (size.width > 0 && natural.width > 0)
        scaleX = size.width / natural.width;
    if (size.height > 0 && natural.height > 0)
        scaleY = size.height / natural.height;
    const CCSize2D scaled(natural.width * scaleX, natural.height * scaleY);
    CCNode* images[2] = {normalImage_, pressedImage_};
    for (int i = 0; i < 2; ++i) {
        notes[i]->setScaleX(scaleX);
        notes[i]->setScaleY(scaleY);
        images[i]->setContentSize(scaled);
        images[i]->setPosition(CCPoint2D(scaled.width / 2, scaled.height / 2));
        notes[i]->setPosition(CCPoint2D(scaled.width / 2, scaled.height / 2));
        images[i]->addChild(notes[i]);
    }
    const CCPoint2D centre(scaled.width / 2, scaled.height / 2);
    if (!captionKey.empty() && iconImage.empty()) {
        DetLocalizedLabelTTF** captions[2] = {&captionNormal_, &captionPressed_};
        for (int i = 0; i < 2; ++i) {
            *captions[i] = DetLocalizedLabelTTF::createCentered(captionKey.c_str(), getBoldFontName(), 20);
            if (*captions[i]) {
                (*captions[i])->setColor(CCColorRGB8{95, 85, 71});
                (*captions[i])->setPosition(centre);
                // The caption hangs on the container, not on the scaled note, so stretching the
                // note does not distort the text.
                images[i]->addChild(*captions[i]);
            }
        }
    } else if (captionKey.empty() && !iconImage.empty()) {
        iconNormal_ = DetSprite::createFromFrameName(iconImage);
        iconPressed_ = DetSprite::createFromFrameName(iconImage);
        iconNormal_->setPosition(centre);
        iconPressed_->setPosition(centre);
        normalImage_->addChild(iconNormal_);
        pressedImage_->addChild(iconPressed_);
    }
    // Scaling the container shrinks the note and its caption or icon together; a 200 wide note
    // shows as 180.
    pressedImage_->setScale(0.9f);
    if (!initWithImages(normalImage_, pressedImage_, nullptr, target, selector))
        return false;
    // The menu item anchors its images at their corner; the note is placed by its centre, so the pressed
    // image shrinks about the middle and both sit on the button.
    for (CCNode* image : images)
        image->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    setContentSize(scaled);
    setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    return true;
}

int NoteButton::getCaptionFontSize() const
{
    // The cast drops the fraction, so a size of 20.5 is reported as 20.
    return captionNormal_ ? static_cast<int>(captionNormal_->getFontSize()) : 0;
}

void NoteButton::setCaptionFontSize(float size)
{
    // Both pointers stay null on an icon button, hence the test for each copy.
    for (DetLocalizedLabelTTF* caption : {captionNormal_, captionPressed_})
        if (caption)
            caption->setFontSize(size);
}

void NoteButton::setCaptionColor(const CCColorRGB8& color)
{
    for (DetLocalizedLabelTTF* caption : {captionNormal_, captionPressed_})
        if (caption)
            caption->setColor(color);
}

void NoteButton::setCaptionKey(const char* key)
{
    for (DetLocalizedLabelTTF* caption : {captionNormal_, captionPressed_})
        if (caption)
            caption->setKey(key);
}
