/*
 * Assembles one case's folder from sprites and labels, placed in proportion to the size of its top
 * piece. build() picks the folder art, lays the title and notes, and then calls buildUnlockPlate,
 * buildReadingPart and buildEarnedStars according to the case's state and the details flag. Those
 * helpers measure from top, middle and note1, so build() has to set these first. getShownPosition
 * and getHiddenPosition use the same pieces to work out where the whole folder stands.
 */
#include "game/caseflow/CaseFileContent.h"

#include <cmath>
#include <string>

#include "engine/core/CCDirector.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/Case.h"
#include "game/foundation/CaseDefinitions.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/minigames/board/PuzzleDefinition.h"
#include "game/ui/MinigameScene.h"

using namespace engine;

namespace {
const CCColorRGB8 kGrey(50, 50, 50);
// Both build() and getShownPosition() use this factor; they must agree or the folder would stop at
// the wrong height.
constexpr float kMiddleStretch = 54.0f;
constexpr float kNote3Stretch = 33.8f;
// Puzzle kinds whose required counts make a case's difficulty, in the order shown.
constexpr int kDifficultyKinds[] = {13, 7, 8};

CCSprite* sprite(const char* frame) { return CCSprite::createFromFrameName(frame); }

// Measures with the node's own scale, ignoring its parents'. A mirrored node still gives a
// positive width, and a null node counts as 0, so missing art adds nothing to a layout sum.
float widthOf(CCNode* n) { return n ? n->getContentSize().width * std::fabs(n->getScaleX()) : 0.0f; }
float heightOf(CCNode* n) { return n ? n->getContentSize().height * std::fabs(n->getScaleY()) : 0.0f; }

// Compares addresses, so a copy of the current case does not count as current; without a profile
// the answer is false.
bool isCurrentCase(const Case* c)
{
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    return profile && profile->getCurrentCase() == c;
}

int requiredCount(const Case* c, int kind)
{
    switch (kind) {
    case 13: return c->bonusTargetA;
    case 8: return c->bonusTargetB;
    // Kind 7 ends up here, and so would any kind added to kDifficultyKinds without a case of its
    // own.
    default: return c->bonusTargetC;
    }
}

// A piece picture with the count still wanted, or with a tick once collected.
CCNode* resourceIcon(int kind, int count, bool done)
{
    CCNode* node = CCNode::create();
    PuzzleDefinition* def = getPuzzleDefinition(kind);
    std::string image = def ? def->imageName : std::string();
    // Turns "a.png" into "a_small.png"; a name without a dot is kept whole before the suffix is
    // added.
    std::string small = image.empty() ? std::string() : image.substr(0, image.rfind('.')) + "_small.png";
    CCSprite* picture = sprite(small.empty() ? "I_EMPTY.png" : small.c_str());
    if (picture) {
        picture->setAnchorPoint(CCPoint2D(0.0f, 0.5f));
        node->addChild(picture);
        node->setContentSize(picture->getContentSize());
    }
    if (done) {
        if (CCSprite* tick = sprite("top_bar_solved.png")) {
            tick->setScale(0.5f);
            // The tick overlaps the picture and is left out of the node's size, so a collected
            // piece takes only the picture's width in the row.
            tick->setPosition(CCPoint2D(widthOf(picture) * 0.75f, 0.0f));
            node->addChild(tick, 1);
        }
    } else if (CCLabelTTF* label = CCLabelTTF::create(std::to_string(count).c_str(), getTypewriterFontName(), 20.0f)) {
        label->setColor(CCColorRGB8(0, 0, 0));
        label->setAnchorPoint(CCPoint2D(0.0f, 0.5f));
        label->setPosition(CCPoint2D(widthOf(picture), 0.0f));
        node->addChild(label, 1);
        // The caller steps along the row by this width: a picture 30 wide with a count 12 wide
        // takes 48.
        node->setContentSize(CCSize2D(widthOf(picture) + widthOf(label) + 6.0f, heightOf(picture)));
    }
    return node;
}
} // namespace

// Adds a black label in the typewriter font. With isKey the text is a localization key, otherwise
// it is shown as given. Null means that nothing was added, and callers wanting another colour set
// it afterwards.
CCLabelTTF* CaseFileContent::addLabel(const char* keyOrText, bool isKey, float size, float width,
                                      const CCPoint2D& anchor, const CCPoint2D& at, int z)
{
    CCSize2D dimensions(width, 0.0f);
    CCLabelTTF* label = nullptr;
    if (isKey)
        label = DetLocalizedLabelTTF::create(keyOrText, getTypewriterFontName(), dimensions, CCLabelTTF::kAlignLeft,
                                             CCLabelTTF::kAlignTop, size);
    else
        label = CCLabelTTF::create(keyOrText, getTypewriterFontName(), dimensions, CCLabelTTF::kAlignLeft,
                                   CCLabelTTF::kAlignTop, size);
    if (!label) return nullptr;
    label->setColor(CCColorRGB8(0, 0, 0));
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    addChild(label, z);
    return label;
}

void CaseFileContent::build(Case* c, bool details)
{
    shownCase = c;
    if (!c) return;
    // The current case gets the opened folder art even before it is finished.
    bool open = c->finished || isCurrentCase(c);
    top = sprite(open ? "case_file_02_top.png" : "case_file_01_top.png");
    middle = sprite(open ? "case_file_02_middle.png" : "case_file_01_middle.png");
    if (!top || !middle) return;
    float tw = widthOf(top), th = heightOf(top);
    addChild(top, -4);
    // Only the top piece counts for the node's size; the stretched middle hangs out below it.
    setContentSize(top->getContentSize());
    middle->setScaleY(kMiddleStretch);
    // The top is centred on 0, so this joins the middle's upper edge to its lower edge. With a top
    // 200 high and a strip 2 high, the strip becomes 108 high and its centre lies at -100 - 54 =
    // -154.
    middle->setPosition(CCPoint2D(0.0f, -th / 2.0f - kMiddleStretch / 2.0f * middle->getContentSize().height));
    addChild(middle, -3);

    title = DetLocalizedLabelTTF::create(c->titleKey.c_str(), getTypewriterCondensedFontName(), CCSize2D(400, 0),
                                         CCLabelTTF::kAlignLeft, CCLabelTTF::kAlignTop, 32.0f);
    if (title) {
        title->setColor(CCColorRGB8(0, 0, 0));
        title->setAnchorPoint(CCPoint2D(0.0f, 0.5f));
        title->setPosition(CCPoint2D(tw / -2.6f, th / 13.0f));
        addChild(title);
    }

    note1 = sprite("case_note_01.png");
    if (note1) {
        note1->setPosition(CCPoint2D(0.0f, -heightOf(note1) / 2.0f - th / 3.5f));
        addChild(note1, -2);
    }

    int followUp = getBonusFollowUpState(c->id);
    // State 0 and state 1 each have their own mark; any other value shows none.
    if (followUp == 0 || followUp == 1) {
        secretMark = sprite(followUp == 0 ? "case_secret_01.png" : "case_secret_02.png");
        if (secretMark) {
            secretMark->setPosition(CCPoint2D(tw / 20.0f + 68.0f, th / 30.0f));
            addChild(secretMark, 2);
        }
    }

    if (!c->finished) {
        // The price plate is for a case that is neither finished nor current, and a price of 0
        // shows no plate.
        if (!isCurrentCase(c) && c->newspaperPrice > 0) buildUnlockPlate(c);
    } else if ((note2 = sprite("case_note_02.png"))) {
        note2->setPosition(CCPoint2D(tw / 3.43f, th * -0.0625f));
        addChild(note2, -1);
    }

    note3 = sprite("case_note_03.png");
    if (note3 && note1) {
        // The stretch must be set before heightOf(note3) is read below, or the note would not meet
        // the lower edge of note1.
        note3->setScaleY(kNote3Stretch);
        note3->setPosition(CCPoint2D(note1->getPositionX() - note3->getContentSize().width / 1000.0f,
                                     note1->getPositionY() - heightOf(note1) / 2.0f - heightOf(note3) / 2.0f));
        addChild(note3, -2);
    }

    if (!details) {
        if (CCSprite* shadow = sprite("case_file_shadow.png")) {
            shadow->setPosition(CCPoint2D(0.0f, -th / 3.0f));
            addChild(shadow);
        }
        // The two views go by different flags: this one shows stars for a solved case, the
        // detailed one for a finished case.
        if (c->solved) buildEarnedStars(c);
    } else {
        buildReadingPart(c);
        if (c->finished) buildEarnedStars(c);
    }
}

// Draws the price plate as a left cap, a run of repeated middle pieces and a right cap, then lays
// the caption, the price and the icon over it.
void CaseFileContent::buildUnlockPlate(Case* c)
{
    float tw = widthOf(top), th = heightOf(top);
    CCSprite* left = sprite("case_recomend_bg_L.png");
    CCSprite* right = sprite("case_recomend_bg_R.png");
    CCSprite* piece = sprite("case_recomend_bg_M.png");
    if (!left || !right || !piece) return;
    unlockPlate = CCNode::create();
    addChild(unlockPlate, -2);
    CCLabelTTF* label = DetLocalizedLabelTTF::createCentered("CASE_UNLOCK", getTypewriterFontName(), 24.0f);
    CCLabelTTF* number = CCLabelTTF::create(std::to_string(c->newspaperPrice).c_str(), getTypewriterFontName(), 24.0f);
    CCSprite* icon = sprite("newspaper_ico.png");
    // Sums the three parts, the two gaps between them and the side margins, less the caps. With tw
    // 600, parts adding up to 200 and caps of 20 each, this is 20 + 22.5 + 200 - 40 = 202.5.
    float inner = 2.0f * tw / 60.0f + 3.0f * tw / 80.0f + widthOf(label) + widthOf(number) + widthOf(icon) -
                  widthOf(left) - widthOf(right);
    // Only whole pieces are used: 202.5 over pieces 16 wide gives 12, so the plate is 20 + 192 +
    // 20 = 232 wide. A negative remainder or a piece of no width gives none.
    int n = widthOf(piece) > 0.0f ? std::max(0, static_cast<int>(inner / widthOf(piece))) : 0;
    float plateWidth = widthOf(left) + n * widthOf(piece) + widthOf(right);
    // The plate is aligned by its right end, which lies just past the folder's edge: for tw 600 at
    // 303 against 300.
    float x = tw / 1.98f - plateWidth;  // the plate's left end
    float y = 0.0f;
    left->setAnchorPoint(CCPoint2D(0.0f, 0.5f));
    left->setPosition(CCPoint2D(x, y));
    unlockPlate->addChild(left);
    float at = x + widthOf(left);
    for (int i = 0; i < n; ++i) {
        // The first turn uses up the sprite made for measuring; a node can have only one parent,
        // so the others need new sprites.
        CCSprite* m = i == 0 ? piece : sprite("case_recomend_bg_M.png");
        m->setAnchorPoint(CCPoint2D(0.0f, 0.5f));
        m->setPosition(CCPoint2D(at, y));
        unlockPlate->addChild(m);
        at += widthOf(m);
    }
    right->setAnchorPoint(CCPoint2D(0.0f, 0.5f));
    right->setPosition(CCPoint2D(at, y));
    unlockPlate->addChild(right);
    float textY = th / 30.0f;
    float cursor = x + tw / 40.0f;
    for (CCNode* part : {static_cast<CCNode*>(label), static_cast<CCNode*>(number), static_cast<CCNode*>(icon)}) {
        if (!part) continue;
        if (auto* text = dynamic_cast<CCLabelTTF*>(part)) text->setColor(CCColorRGB8(0, 0, 0));
        part->setAnchorPoint(CCPoint2D(0.0f, 0.5f));
        part->setPosition(CCPoint2D(cursor, textY));
        unlockPlate->addChild(part, 1);
        cursor += widthOf(part) + tw / 60.0f;
    }
}

// Fills the detailed view from note1 downwards. Most labels are placed from the one before, so a
// missing client label, rewards caption or star header ends the method and leaves the later
// members unset.
void CaseFileContent::buildReadingPart(Case* c)
{
    if (!note1) return;
    float tw = widthOf(top), th = heightOf(top);
    float nw = widthOf(note1);
    // For a note 500 wide the text wraps at 385 in a finished case and at 455 otherwise. The star
    // header and the secret text use the same width.
    float w = (c->finished ? 0.77f : 0.91f) * nw;
    CCPoint2D n1 = note1->getPosition();
    teaser = addLabel(c->getTeaserText().c_str(), false, 20.0f, w, CCPoint2D(0.0f, 1.0f),
                      n1 + CCPoint2D(nw / -2.2f, -27.0f));

    CCLabelTTF* client = addLabel("GF_CLIENTNAME", true, 24.0f, 0.0f, CCPoint2D(0.0f, 0.5f),
                                  n1 + CCPoint2D(nw / -2.25f, 65.0f));
    if (!client) return;
    client->setColor(kGrey);
    addLabel(c->getClientName().c_str(), false, 24.0f, 0.0f, CCPoint2D(0.0f, 0.5f),
             client->getPosition() + CCPoint2D(widthOf(client) + 10.0f, 0.0f));
    rewardsCaption = addLabel("GF_REWARDS", true, 24.0f, 0.0f, CCPoint2D(0.0f, 1.0f),
                              client->getPosition() + CCPoint2D(0.0f, -heightOf(client) / 2.0f - 10.0f));
    if (!rewardsCaption) return;
    rewardsCaption->setColor(kGrey);
    // A case already solved shows a reward of 0.
    int reward = c->solved ? 0 : c->getRewardMoney();
    rewardAmount = addLabel(std::to_string(reward).c_str(), false, 24.0f, 0.0f, CCPoint2D(0.0f, 1.0f),
                            rewardsCaption->getPosition() + CCPoint2D(widthOf(rewardsCaption) + 10.0f, 0.0f));
    if ((dollarIcon = sprite("dolar_icon.png"))) {
        dollarIcon->setScale(0.7f);
        dollarIcon->setAnchorPoint(CCPoint2D(0.0f, 1.0f));
        dollarIcon->setPosition(rewardAmount->getPosition() + CCPoint2D(widthOf(rewardAmount) + 5.0f, 0.0f));
        addChild(dollarIcon);
    }

    if (c->isOrdinaryCase()) {
        // The amount hangs from its top edge, so this is its vertical middle, and the difficulty
        // caption starts there.
        float y = rewardAmount->getPositionY() - heightOf(rewardAmount) / 2.0f;
        CCLabelTTF* caption = addLabel("CASE_DIFFICULTY", true, 24.0f, 0.0f, CCPoint2D(0.0f, 1.0f),
                                       CCPoint2D(tw / 50.0f, y));
        difficultyRow = CCNode::create();
        addChild(difficultyRow);
        float x = tw / 50.0f + widthOf(caption) + tw / 80.0f;
        MinigameScene* running = MinigameScene::current();
        // Ticks appear only while a minigame of type 0 is running; at other times the row shows
        // the required counts.
        bool onBoard = running && running->getMinigameType() == 0;
        for (int kind : kDifficultyKinds) {
            int needed = requiredCount(c, kind);
            // A negative count leaves the kind out of the row, while 0 is still shown.
            if (needed < 0) continue;
            // The count() test comes first because at() throws for a kind that has no counter yet.
            bool done = onBoard && c->counters.count(kind) && c->counters.at(kind) >= needed;
            CCNode* icon = resourceIcon(kind, needed, done);
            icon->setPosition(CCPoint2D(x, y - heightOf(caption) / 2.0f));
            difficultyRow->addChild(icon);
            x += widthOf(icon);
        }
    }

    if (note3) {
        dottedLine = addLabel(".......................", false, 30.0f, 0.0f, CCPoint2D(0.5f, 0.5f),
                              note3->getPosition() + CCPoint2D(widthOf(note3) / 3.1f, -60.0f));
        if (dottedLine) dottedLine->setColor(kGrey);
    }
    float bottom = middle->getPositionY() - heightOf(middle) / 2.0f;
    // Runs from the top piece's upper edge to the end of the stretched middle: a top 200 high and
    // a middle 108 high give 308.
    fileExtent = CCSize2D(tw, th / 2.0f - bottom);

    // Without a teaser the same left edge is worked out from note1, so the column does not shift.
    float headerX = teaser ? teaser->getPositionX() : n1.x + nw / -2.2f;
    CCLabelTTF* header = addLabel("CASE_STARS_H", true, 20.0f, w, CCPoint2D(0.0f, 0.5f),
                                  CCPoint2D(headerX, n1.y - th / 0.75f), 10);
    if (!header) return;
    std::vector<std::pair<int, const char*>> rows;
    if (isSpecialCaseId(c->id)) {
        // A special case has a single row, the one for three stars.
        rows = {{3, "CASE_STARS_1"}};
    } else {
        // Case 217 has its own texts for two and three stars but shares the one-star text.
        bool boss = c->id == 217;
        rows = {{1, "CASE_STARS_1"},
                {2, boss ? "CASE_STARS_2_BOSS" : "CASE_STARS_2"},
                {3, boss ? "CASE_STARS_3_BOSS" : "CASE_STARS_3"}};
    }
    float rowY = header->getPositionY() - 2.0f * heightOf(header);
    for (const auto& [stars, key] : rows) {
        float starWidth = 0.0f, starHeight = 0.0f;
        for (int i = 0; i < stars; ++i) {
            CCSprite* filled = sprite("case_star_02_medium.png");
            if (!filled) continue;
            starWidth = widthOf(filled);
            starHeight = heightOf(filled);
            filled->setAnchorPoint(CCPoint2D(0.0f, 0.5f));
            filled->setPosition(CCPoint2D(headerX + i * starWidth, rowY));
            addChild(filled, 1);
            if (CCSprite* empty = sprite("case_star_01_medium.png")) {
                // A child's position counts from its parent's lower left corner, so half the size
                // centres the empty star; z -1 draws it behind the filled one.
                empty->setPosition(CCPoint2D(starWidth / 2.0f, starHeight / 2.0f));
                filled->addChild(empty, -1);
            }
            legendStars.push_back(filled);
        }
        CCLabelTTF* label = addLabel(key, true, 20.0f, 0.0f, CCPoint2D(0.0f, 1.0f),
                                     CCPoint2D(headerX + 3.5f * starWidth, rowY + 0.4f * starHeight));
        if (label) legendLabels.push_back(label);
        rowY -= 1.5f * heightOf(label);
    }
    // The text goes with state 0 only, whereas build() also draws a mark for state 1.
    if (getBonusFollowUpState(c->id) == 0)
        secretText = addLabel("CASE_SECRET", true, 20.0f, w, CCPoint2D(0.0f, 0.5f), CCPoint2D(headerX, rowY - 10.0f));

    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    // The bonus row needs a case not yet cashed in and a profile with cash-in enabled; a cap of 0
    // is shown, a negative one is not.
    if (!c->hadCashIn && profile && profile->isCashInEnabled() && c->cashInCap >= 0) {
        cashInBonus = CCNode::create();
        addChild(cashInBonus, 5);
        auto* caption = DetLocalizedLabelTTF::createCentered("CASE_MAXBONUS", getTypewriterFontName(), 24.0f);
        CCLabelTTF* limit = CCLabelTTF::create(std::to_string(c->cashInCap).c_str(), getTypewriterFontName(), 24.0f);
        CCSprite* icon = sprite("dolar_icon.png");
        float x = headerX;
        // This height comes from note1 alone, so the number of legend rows does not move it.
        float y = heightOf(note1) * -2.05f;
        for (CCNode* part : {static_cast<CCNode*>(caption), static_cast<CCNode*>(limit), static_cast<CCNode*>(icon)}) {
            if (!part) continue;
            if (auto* text = dynamic_cast<CCLabelTTF*>(part)) text->setColor(part == caption ? kGrey : CCColorRGB8());
            if (part == icon) part->setScale(0.7f);
            part->setAnchorPoint(CCPoint2D(0.0f, 0.5f));
            part->setPosition(CCPoint2D(x, y));
            cashInBonus->addChild(part);
            x += widthOf(part) + 8.0f;
        }
    }
}

// Lays an empty star for every place and a filled one over the first starCount of them. With
// starCount 2, places 0 and 1 are filled.
void CaseFileContent::buildEarnedStars(Case* c)
{
    float tw = widthOf(top), th = heightOf(top);
    float x = tw / 5.2f, y = th / -6.3f;
    for (int i = 0; i < Case::getMaxStars(); ++i) {
        CCSprite* empty = sprite("case_star_01.png");
        if (!empty) continue;
        empty->setPosition(CCPoint2D(x, y));
        addChild(empty, 2);
        if (i < c->starCount) {
            if (CCSprite* filled = sprite("case_star_02.png")) {
                filled->setPosition(CCPoint2D(x, y));
                addChild(filled, 3);
                earnedStars.push_back(filled);
            }
        }
        x += widthOf(empty);
    }
}

// The teaser was built from finished text and not from a key, so its string has to be fetched
// again here. Without the detailed view there is no teaser and nothing happens.
void CaseFileContent::relocalize()
{
    if (teaser && shownCase) teaser->setString(shownCase->getTeaserText().c_str());
}

CCPoint2D CaseFileContent::getShownPosition() const
{
    float w = CCDirector::instance()->getWinSize().width;
    if (!top || !middle) return CCPoint2D(w / 2.0f, 0.0f);
    // The distance from the top piece's centre to the folder's lower end: 100 + 108 = 208 in the
    // example of build(). Nine tenths of it, 187.2, is the shown height, so the last tenth stays
    // below 0.
    float reach = top->getContentSize().height / 2.0f + kMiddleStretch * middle->getContentSize().height;
    return CCPoint2D(w / 2.0f, top->getPositionY() + 0.9f * reach);
}

CCPoint2D CaseFileContent::getHiddenPosition() const
{
    float w = CCDirector::instance()->getWinSize().width;
    // Puts the top piece's upper edge exactly at 0: a piece 200 high has its centre at -100.
    return CCPoint2D(w / 2.0f, top ? -top->getContentSize().height / 2.0f : 0.0f);
}
