#include "game/caseflow/DialogFrame.h"

#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCMenu.h"
#include "engine/core/CCMenuItem.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/caseflow/GameCharacter.h"
#include "game/caseflow/WaitForItLabel.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/StringDatabase.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

using namespace engine;

namespace {

const char* const kPortraitFrame = "ramka_01.png";
const float kTextSize = 20.0f;
const float kLetterDelay = 0.01f;
const CCColorRGB8 kTextColor{55, 42, 26};
const CCColorRGB8 kSkipColor{97, 85, 71};
// The label sits across the frame's dark border: a light plate under it keeps the dark text readable (about 6:1).
const CCColorRGBA8 kSkipPlate{240, 232, 208, 255};
const float kSkipPlateMargin = 6.0f;
const int kPulseActionTag = 4101;
// Marks the portraits of speakers other than the detective (user data).
void* const kPortraitMark = reinterpret_cast<void*>(static_cast<intptr_t>(1));
const int kPoliceCharacter = 10;
const int kCriminalCharacter = 11;

CCSize2D sizeOf(CCSprite* sprite)
{
    return sprite ? sprite->getContentSize() : CCSize2D(0, 0);
}

// Nine pieces (01 top-left ... 09 bottom-right) as a box of the outer size from its top-left corner: corners keep
// their size, edges stretch along their length, the centre both ways. Each piece is placed by its centre.
void layoutBox(CCSprite* const pieces[9], float left, float top, float w, float h)
{
    const float leftW = sizeOf(pieces[3]).width;
    const float rightW = sizeOf(pieces[5]).width;
    const float topH = sizeOf(pieces[1]).height;
    const float bottomH = sizeOf(pieces[7]).height;
    const float midW = std::max(0.0f, w - leftW - rightW);
    const float midH = std::max(0.0f, h - topH - bottomH);
    const float colX[3] = {left + leftW / 2, left + leftW + midW / 2, left + leftW + midW + rightW / 2};
    const float rowY[3] = {top - topH / 2, top - topH - midH / 2, top - topH - midH - bottomH / 2};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            CCSprite* piece = pieces[row * 3 + col];
            if (!piece)
                continue;
            const CCSize2D size = piece->getContentSize();
            piece->setPosition(CCPoint2D(colX[col], rowY[row]));
            piece->setScaleX(col == 1 && size.width > 0 ? midW / size.width : 1.0f);
            piece->setScaleY(row == 1 && size.height > 0 ? midH / size.height : 1.0f);
        }
    }
}

void createPieces(CCNode* parent, CCSprite* pieces[9], const char* pattern, int z)
{
    for (int n = 1; n <= 9; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, pattern, n);
        pieces[n - 1] = CCSprite::createFromFrameName(name);
        if (pieces[n - 1])
            parent->addChild(pieces[n - 1], z);
    }
}

} // namespace

DialogFrame::~DialogFrame() = default;

DialogFrame* DialogFrame::create(int style, float width, float height)
{
    auto* frame = new DialogFrame();
    return finishCreate(frame, frame->init(style, width, height));
}

bool DialogFrame::init(int style, float w, float h)
{
    if (!CCNode::init())
        return false;
    width = w;
    height = h;
    CCSprite* pieces[9] = {};
    createPieces(this, pieces, "game_flow_popup_%02d.png", -2);
    centreWidth = w - sizeOf(pieces[3]).width - sizeOf(pieces[5]).width;
    centreHeight = h - sizeOf(pieces[1]).height - sizeOf(pieces[7]).height;
    layoutBox(pieces, -w / 2, h / 2, w, h);
    setContentSize(CCSize2D(w, h));

    const CCSize2D win = CCDirector::instance()->getWinSize();
    if (style & kStyleDarken) {
        CCLayerColor* dim = CCLayerColor::create(CCColorRGBA8{0, 0, 0, 80}, win.width, win.height);
        if (dim) {
            dim->setPosition(CCPoint2D(-win.width / 2, -win.height / 2));
            dim->setOpacity(0);
            addChild(dim, -3);
            dim->startAction(CCFadeTo::create(0.2f, 125));
        }
    }

    DetLocalizedLabelTTF* skipLabel = DetLocalizedLabelTTF::createCentered("D_SKIP", getTypewriterFontName(), 23.0f);
    if (skipLabel) {
        skipLabel->setColor(kSkipColor);
        CCMenuItemLabel* item =
            CCMenuItemLabel::create(skipLabel, this, static_cast<CCMenuCallback>(&DialogFrame::onSkip));
        skipMenu = CCMenu::create();
        if (item && skipMenu) {
            const CCSize2D labelSize = skipLabel->getContentSize();
            if (CCLayerColor* plate = CCLayerColor::create(kSkipPlate, labelSize.width + 2 * kSkipPlateMargin,
                                                           labelSize.height + 2 * kSkipPlateMargin)) {
                plate->setPosition(CCPoint2D(-kSkipPlateMargin, -kSkipPlateMargin));
                item->addChild(plate, -1);
            }
            item->setPosition(CCPoint2D(w / 2 - 20.0f - labelSize.width / 2, -h / 2 + labelSize.height));
            skipMenu->addChild(item);
            skipMenu->setPosition(CCPoint2D(0, 0));
            skipMenu->setTouchPriority(kSkipTouchPriority);
            addChild(skipMenu, kSkipMenuZ);
        }
    }
    return true;
}

void DialogFrame::onSkip(CCObject*)
{
    if (textLabel)
        textLabel->showAll();
    MinigameEventBus::post(new MinigameEventDialogueSkipped());
}

GameCharacter* DialogFrame::addPortrait(GameCharacter* portrait, bool left, int tag)
{
    if (!portrait)
        return nullptr;
    const float pw = portrait->getContentSize().width;
    const float x = left ? pw / 2 - centreWidth / 1.65f : centreWidth / 1.65f - pw / 2;
    portrait->setPosition(CCPoint2D(x, centreHeight / 4.2f));
    addChild(portrait, -2);
    if (tag >= 0) {
        portrait->setTag(tag);
        portrait->setUserData(kPortraitMark);
    }
    (left ? leftPortrait : rightPortrait) = portrait;
    return portrait;
}

void DialogFrame::setDialogue(const std::vector<DialogLine>* section, bool firstVoiceFlag)
{
    hasLines = section && !section->empty();
    lines = hasLines ? *section : std::vector<DialogLine>();
    firstVoice = firstVoiceFlag;
    speakers.clear();
    bool detectiveSpeaks = false;
    for (const DialogLine& line : lines) {
        if (std::find(speakers.begin(), speakers.end(), line.speaker) == speakers.end())
            speakers.push_back(line.speaker);
        detectiveSpeaks = detectiveSpeaks || line.speaker == 0;
    }
    for (int speaker : speakers) {
        if (speaker == 0) {
            addPortrait(GameCharacter::createDetective(kPortraitFrame), true, -1);
            continue;
        }
        const bool left = !detectiveSpeaks && !leftPortrait;
        if (!left && rightPortrait)
            continue; // a third speaker has no portrait
        GameCharacter* portrait = GameCharacter::create(kPortraitFrame);
        if (portrait)
            portrait->setCharacter(speaker, true);
        addPortrait(portrait, left, speaker);
    }
    index = -1;
    advance();
}

GameCharacter* DialogFrame::portraitOf(int speaker) const
{
    if (speaker == 0)
        return leftPortrait && leftPortrait->isDetective() ? leftPortrait : nullptr;
    for (GameCharacter* portrait : {leftPortrait, rightPortrait})
        if (portrait && portrait->getUserData() == kPortraitMark && portrait->getTag() == speaker)
            return portrait;
    return nullptr;
}

bool DialogFrame::advance()
{
    if (textLabel && !textLabel->isFinished()) {
        textLabel->showAll();
        return false;
    }
    if (!hasLines)
        return true;
    ++index;
    if (index >= static_cast<int>(lines.size()))
        return true;
    currentLine = &lines[static_cast<size_t>(index)];
    const int kind = currentLine->kind;
    if (kind == kDialogLineText)
        return false;
    GameCharacter* speaker = portraitOf(currentLine->speaker);
    for (GameCharacter* portrait : {leftPortrait, rightPortrait})
        if (portrait)
            portrait->setVisible(kind != kDialogLineMonologue || portrait == speaker);
    // A speaker without a portrait (a third one) still speaks: bubble on the right, no pulse.
    if (speaker)
        pulse(speaker, currentLine->voice);
    showLine(lineText(*currentLine), kind, speaker && speaker == leftPortrait, speaker);
    return false;
}

void DialogFrame::pulse(GameCharacter* portrait, int voice)
{
    if (CCAction* running = portrait->findActionByTag(kPulseActionTag)) {
        portrait->stopAction(running);
        portrait->setScale(1.0f);
    }
    const float scale = portrait->getScale();
    CCAction* grow = CCSequence::createFromPair(CCScaleTo::create(0.1f, scale + 0.12f), CCScaleTo::create(0.1f, scale));
    grow->setTag(kPulseActionTag);
    portrait->startAction(grow);
    AudioManager::getInstance()->playEffect(kPulseSound);
    if (!portrait->isVoicePending())
        return;
    portrait->setVoicePending(false);
    playVoice(voice);
}

void DialogFrame::playVoice(int voice)
{
    AudioManager* audio = AudioManager::getInstance();
    if (voice == 0) {
        PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
        const int sound = !profile || profile->getInt(ProfileValueSexID) <= 1 ? 42 : 44;
        audio->stopEffect(sound);
        audio->playEffect(sound);
        return;
    }
    if (lastVoice <= 156)
        audio->stopEffect(lastVoice);
    int sound = voice == 1 ? 43 : voice == 2 ? 45 : voice == 3 ? 46 : kNoVoice;
    if (firstVoice) {
        sound = 42;
        firstVoice = false;
    }
    lastVoice = sound;
    if (sound != kNoVoice)
        audio->playEffect(sound);
}

std::string DialogFrame::lineText(const DialogLine& line) const
{
    const size_t language = static_cast<size_t>(StringDatabase::getInstance()->getLanguage());
    return language < line.texts.size() ? getGenderText(line.texts[language]) : std::string();
}

int DialogFrame::countTextLines(const std::string& text, float textWidth)
{
    CCLabelTTF* measure =
        CCLabelTTF::create(text.c_str(), getTypewriterFontName(), CCSize2D(textWidth, 0), CCLabelTTF::kAlignLeft,
                           CCLabelTTF::kAlignTop, kTextSize);
    CCLabelTTF* test = CCLabelTTF::create("TEST", getTypewriterFontName(), kTextSize);
    if (!measure || !test || test->getContentSize().height <= 0)
        return 0;
    return static_cast<int>(std::ceil(measure->getContentSize().height / test->getContentSize().height - 1e-3f));
}

float DialogFrame::bubbleHeightFor(int lineCount)
{
    if (lineCount == 1)
        return kBubbleOneLine;
    return lineCount >= 5 ? kBubbleManyLines : kBubbleFewLines;
}

void DialogFrame::createBubble()
{
    if (tail)
        return;
    tail = CCSprite::createFromFrameName("game_flow_bubble_10.png");
    if (tail)
        addChild(tail, kTailZ);
    telephone = CCSprite::createFromFrameName("game_flow_popup_telephone.png");
    if (telephone)
        addChild(telephone, -1);
    createPieces(this, bubble, "game_flow_bubble_%02d.png", 0);
}

void DialogFrame::showLine(const std::string& text, int kind, bool speakerLeft, GameCharacter* speakerPortrait)
{
    createBubble();
    if (textLabel) {
        textLabel->removeSpillLabel();
        textLabel->removeFromParent(true);
        textLabel = nullptr;
    }
    bubbleOnLeft = speakerLeft;
    const bool phone = kind == kDialogLinePhone;
    const bool wide = kind == kDialogLineMonologue;
    if (tail) {
        if (CCSpriteFrame* frame =
                CCSpriteFrameCache::instance()->getFrame(wide ? "game_flow_bubble_11.png" : "game_flow_bubble_10.png"))
            tail->setDisplayFrame(frame);
        tail->setFlipX(!speakerLeft);
        tail->setVisible(!phone && speakerPortrait);
    }
    if (telephone) {
        telephone->setFlipX(!speakerLeft);
        telephone->setVisible(phone);
    }

    bubbleWidth = wide ? 670.0f : 500.0f;
    const float inset = sizeOf(bubble[3]).width / 4;
    const float textWidth = (bubbleWidth - 2 * inset) * 0.9f;
    bubbleHeight = bubbleHeightFor(countTextLines(text, textWidth));
    const float left = speakerLeft ? -250.0f : 250.0f - bubbleWidth;
    layoutBox(bubble, left, height / 2 - 20.0f, bubbleWidth, bubbleHeight);

    const CCPoint2D corner = bubble[0] ? bubble[0]->getPosition() : CCPoint2D(left, height / 2 - 20.0f);
    if (tail && speakerPortrait) {
        const float leftWidth = leftPortrait ? leftPortrait->getContentSize().width
                                             : speakerPortrait->getContentSize().width;
        const float offset = leftWidth / (wide ? 2.2f : 2.1f);
        const float x = speakerPortrait->getPositionX() + (speakerLeft ? offset : -offset);
        float y;
        if (wide) {
            y = corner.y - sizeOf(bubble[0]).height / 10;
        } else {
            y = bubble[3] ? bubble[3]->getPositionY() : corner.y;
            if (leftPortrait)
                y = std::max(y, leftPortrait->getPositionY());
        }
        tail->setPosition(CCPoint2D(x, y));
    }
    if (telephone && phone) {
        const float x = speakerLeft ? (bubble[6] ? bubble[6]->getPositionX() + 10.0f : left)
                                    : (bubble[8] ? bubble[8]->getPositionX() - 10.0f : left + bubbleWidth);
        telephone->setPosition(CCPoint2D(x, 50.0f));
    }

    textLabel = WaitForItLabel::create(text, getTypewriterFontName(), CCSize2D(textWidth, 0), CCLabelTTF::kAlignLeft,
                                       CCLabelTTF::kAlignTop, kTextSize);
    if (!textLabel)
        return;
    textLabel->setPosition(CCPoint2D(corner.x + inset, corner.y - inset));
    textLabel->setColor(kTextColor);
    addChild(textLabel, 0);
    textLabel->startTyping(kLetterDelay);
}

void DialogFrame::showSingleLine(int contact, const std::string& text)
{
    hasLines = false;
    lines.clear();
    currentLine = nullptr;
    addPortrait(GameCharacter::createDetective(kPortraitFrame), true, -1);
    if (contact == kContactPolice || contact == kContactCriminal) {
        GameCharacter* portrait = GameCharacter::create(kPortraitFrame);
        if (portrait)
            portrait->setCharacter(contact == kContactPolice ? kPoliceCharacter : kCriminalCharacter, true);
        addPortrait(portrait, false, 2);
        showLine(text, kDialogLineDialogue, false, rightPortrait);
        return;
    }
    showLine(text, contact == kContactDetectiveWide ? kDialogLineMonologue : kDialogLineDialogue, true, leftPortrait);
}

void DialogFrame::relocalize()
{
    // A single literal line has no line to read again; it keeps its text.
    if (textLabel && currentLine)
        textLabel->showText(lineText(*currentLine));
}
