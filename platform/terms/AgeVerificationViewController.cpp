/*
 * Builds the terms dialog and the timed health advisory from engine nodes and runs them as modal
 * layers. The dialog's layout is picked by the nib name, then texts come from the bundle, shared
 * data and the look. Touches go through one set of handlers on the dialog, which hit-test the
 * slider, retry label, accept button and links themselves. The slider value is the source of the
 * age, which in turn decides whether accept is enabled. Accepting either reports to the delegate
 * or starts a lockdown with an alert, and only a return to the foreground can lift that alert.
 */
#include "platform/terms/AgeVerificationViewController.h"

#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCModalLayers.h"
#include "engine/core/CCTouch.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "host/links/Links.h"
#include "host/settings/PlatformSettings.h"
#include "platform/terms/Terms.h"
#include "platform/terms/TermsHTML.h"
#include "platform/terms/TermsLog.h"
#include "platform/terms/TermsDeclarationView.h"
#include "platform/terms/TermsStretchableImage.h"
#include "platform/terms/TermsStrokedLabel.h"
#include "platform/terms/TermsUIButton.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace terms {

using namespace engine;

namespace {

constexpr const char* kFont = "HelveticaNeue";
// Both the slider's top value and the age that is shown with a plus sign.
constexpr int kSliderMax = 30;
// Lies outside the header's Tag values (1 to 10), so a lookup for the face cannot match one of
// those controls.
constexpr int kTagButtonFace = 99;
constexpr float kPanelWidth = 640, kPanelHeight = 420, kTrackWidth = 360, kTrackHeight = 12, kThumbSize = 32;
constexpr float kFieldWidth = 70, kFieldHeight = 40, kButtonWidth = 260, kButtonHeight = 60;
const CCColorRGB8 kLabelColour{255, 255, 255};
// The layout's own look, where the look leaves a control alone.
const CCColorRGBA8 kPanelColour{30, 30, 40, 255};
const CCColorRGBA8 kButtonColour{40, 160, 90, 255};
const CCColorRGBA8 kTrackColour{200, 200, 200, 255};
const CCColorRGBA8 kThumbColour{240, 240, 240, 255};
const CCColorRGBA8 kFieldColour{255, 255, 255, 255};
const TermsColour kLinkColour = TermsColour::rgb(0, 1.0f, 0.6f, 1);

// Non-owning pointers to the dialogs now presented, so that the static foreground hook can reach
// them. present inserts; dismiss and the destructor both erase, so a dialog destroyed while still
// presented leaves no stale entry.
std::set<AgeVerificationViewController*>& shownDialogs()
{
    static std::set<AgeVerificationViewController*> dialogs;
    return dialogs;
}

// A width above 0 gives a centred text box of that width; width 0 makes a label without a box. The
// result can be null, which place tolerates.
CCLabelTTF* label(const std::string& text, float size, float width, const CCColorRGB8& colour)
{
    CCLabelTTF* l = width > 0 ? CCLabelTTF::create(text.c_str(), kFont, CCSize2D(width, 0), CCLabelTTF::kAlignCenter,
                                                   CCLabelTTF::kAlignCenter, size)
                              : CCLabelTTF::create(text.c_str(), kFont, size);
    if (l)
        l->setColor(colour);
    return l;
}

// A picture of the look at that size, or the layout's plain colour when there is none.
CCNode* picture(const std::optional<TermsImage>& image, float width, float height, const CCColorRGBA8& fallback)
{
    // A picture that is set but fails to create a node also falls through to the plain colour.
    if (image)
        if (TermsStretchableImage* node = TermsStretchableImage::create(*image, CCSize2D(width, height)))
            return node;
    return CCLayerColor::create(fallback, width, height);
}

// Swaps a control for another in the same place, keeping its tag, z order and anchor.
CCNode* replaceNode(CCNode* old, CCNode* fresh)
{
    if (!old || !fresh || !old->getParent())
        return old;
    CCNode* parent = old->getParent();
    fresh->setPositionIgnoresAnchor(false);
    fresh->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    fresh->setPosition(old->getPosition());
    fresh->setTag(old->getTag());
    // Visibility matters for the background: setProgressVisible hides it under the overlay, and a
    // look applied meanwhile must not bring it back.
    fresh->setVisible(old->isVisible());
    parent->addChild(fresh, old->getZOrder());
    // Removal comes last because the old node may be freed by it, and its position, tag and z
    // order are read above.
    old->removeFromParent(true);
    return fresh;
}

// Adds a child so that x and y name its centre in the parent's coordinates. Layers and plain nodes
// are then positioned alike. A null child is skipped.
void place(CCNode* parent, CCNode* child, float x, float y, int tag)
{
    if (!child)
        return;
    child->setPositionIgnoresAnchor(false);
    child->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    child->setPosition(CCPoint2D(x, y));
    child->setTag(tag);
    parent->addChild(child);
}

// A full-window layer that claims every touch below the given priority.
bool initModal(CCLayerColor* layer, const CCColorRGBA8& colour, int32_t priority)
{
    if (!layer->initWithColor(colour))
        return false;
    layer->setContentSize(CCDirector::instance()->getWinSize());
    layer->setTouchPriority(priority);
    layer->setTouchMode(kCCTouchesOneByOne);
    layer->setTouchEnabled(true);
    return true;
}

} // namespace

AgeVerificationViewController* AgeVerificationViewController::create(const std::string& nibName,
                                                                     const std::optional<StringsBundle>& bundle,
                                                                     const std::optional<StringsBundle>& overrideBundle,
                                                                     bool waitingForData, bool straightToRetry)
{
    // Two-step creation: a failed init deletes the object directly because it has not been
    // autoreleased yet. On success the caller gets an autoreleased dialog and must present or
    // retain it to keep it.
    auto* dialog = new AgeVerificationViewController();
    if (!dialog->initWithNib(nibName, bundle, overrideBundle, waitingForData, straightToRetry)) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

AgeVerificationViewController::~AgeVerificationViewController()
{
    shownDialogs().erase(this);
}

// Without a bundle the caller's fallback text is returned, so the layout code can ask for strings
// in either case.
std::string AgeVerificationViewController::text(const char* key, const char* missing) const
{
    return bundle_ ? bundle_->localizedString(key, missing) : std::string(missing);
}

// Builds the controls first, then fills them. The layout has to precede updateAge and both apply
// calls, since these write to the accept button without a null check.
bool AgeVerificationViewController::initWithNib(const std::string& nibName, const std::optional<StringsBundle>& bundle,
                                                const std::optional<StringsBundle>& overrideBundle,
                                                bool waitingForData, bool straightToRetry)
{
    if (!initModal(this, CCColorRGBA8{0, 0, 0, 160}, kTouchPriority))
        return false;
    bundle_ = bundle;
    overrideBundle_ = overrideBundle;
    // Decides only which accept title is used; the layout itself is chosen by the exact names
    // below, and a name that matches neither gets the full age layout.
    hasTerms_ = nibName.find("preCOPPA") == std::string::npos;
    const CCSize2D win = getContentSize();

    panel_ = CCLayerColor::create(kPanelColour, kPanelWidth, kPanelHeight);
    panel_->setPosition(CCPoint2D((win.width - kPanelWidth) / 2, (win.height - kPanelHeight) / 2));
    panel_->setTag(kTagPanel);
    addChild(panel_);
    // The layout's background view shows no picture until the look gives one.
    background_ = CCNode::create();
    background_->setContentSize(CCSize2D(kPanelWidth, kPanelHeight));
    place(panel_, background_, kPanelWidth / 2, kPanelHeight / 2, kTagBackground);
    // The background goes to -2 and the age field's box to -1, so both stay behind the controls at
    // 0, including after a picture replaces them.
    panel_->reorderChild(background_, -2);

    if (nibName == "AgeVerificationViewController_preCOPPA")
        layoutPreCOPPA();
    else if (nibName == "AgeVerificationViewController_TermsOnly")
        layoutTermsOnly();
    else
        layoutAgeVerification();

    // As when the view has loaded.
    updateAge();
    // This call takes down any progress overlay, so setProgressVisible has to come after it or the
    // waiting state would be lost at once.
    applyUIChangesFromTerms(sharedData_);
    applyUIChangesFromConfig(uiConfig_);
    // straightToRetry counts only together with waitingForData: when the latter is false, no
    // overlay is made.
    setProgressVisible(waitingForData, straightToRetry);
    return true;
}

void AgeVerificationViewController::layoutAgeVerification()
{
    // The declaration spans y 200 to 380 (290 plus and minus 90), the age controls are centred at
    // 150, and the button covers 30 to 90, so the rows do not overlap.
    layoutDeclaration(290, 180);
    layoutAgeControls(150);
    layoutAcceptButton();
}

void AgeVerificationViewController::layoutTermsOnly()
{
    // With no age controls the declaration can grow: centred at 250 and 260 high it covers 120 to
    // 380, still above the button's top edge at 90.
    layoutDeclaration(250, 260);
    layoutAcceptButton();
}

void AgeVerificationViewController::layoutPreCOPPA()
{
    layoutAgeControls(220);
    layoutAcceptButton();
}

void AgeVerificationViewController::layoutDeclaration(float centreY, float height)
{
    declaration_ = TermsDeclarationView::create(CCSize2D(kPanelWidth - 80, height));
    place(panel_, declaration_, kPanelWidth / 2, centreY, kTagDeclaration);
}

// Creates the label, slider and read-only field in one row. slider_ is an empty node that serves
// as the touch area and coordinate system for its tracks and thumb. The other methods take a null
// slider_ to mean a layout without age controls.
void AgeVerificationViewController::layoutAgeControls(float y)
{
    ageLabel_ = TermsStrokedLabel::create(CCSize2D(120, 40), kFont, 18);
    ageLabel_->setTextColor(kLabelColour);
    place(panel_, ageLabel_, 80, y, kTagAgeLabel);

    slider_ = CCNode::create();
    slider_->setContentSize(CCSize2D(kTrackWidth, kThumbSize));
    place(panel_, slider_, kPanelWidth / 2, y, kTagSlider);
    minimumTrack_ = CCLayerColor::create(kTrackColour, kTrackWidth, kTrackHeight);
    place(slider_, minimumTrack_, kTrackWidth / 2, kThumbSize / 2, 0);
    maximumTrack_ = CCLayerColor::create(kTrackColour, kTrackWidth, kTrackHeight);
    place(slider_, maximumTrack_, kTrackWidth / 2, kThumbSize / 2, 0);
    sliderThumb_ = CCLayerColor::create(kThumbColour, kThumbSize, kThumbSize);
    place(slider_, sliderThumb_, 0, kThumbSize / 2, 0);
    // Raises the thumb above the tracks, which remain at 0.
    slider_->reorderChild(sliderThumb_, 1);

    ageFieldBox_ = CCLayerColor::create(kFieldColour, kFieldWidth, kFieldHeight);
    place(panel_, ageFieldBox_, kPanelWidth - 80, y, 0);
    panel_->reorderChild(ageFieldBox_, -1);
    ageField_ = label("0", 20, 0, CCColorRGB8{20, 20, 20});
    place(panel_, ageField_, kPanelWidth - 80, y, kTagAgeField);
    // Both tracks were created at full width, so this first call gives them their share for value
    // 0 and must follow the creation of all three parts.
    placeThumb();
}

void AgeVerificationViewController::layoutAcceptButton()
{
    acceptButton_ = TermsUIButton::createFromNib(CCSize2D(kButtonWidth, kButtonHeight), kFont, 22);
    place(panel_, acceptButton_, kPanelWidth / 2, 60, kTagAccept);
    // The layout's own button face, until the look gives a picture.
    CCLayerColor* face = CCLayerColor::create(kButtonColour, kButtonWidth, kButtonHeight);
    // The tag lets applyUIChangesFromConfig find and remove this face once a picture for the
    // button arrives.
    face->setTag(kTagButtonFace);
    acceptButton_->addChild(face, -1);
}

void AgeVerificationViewController::placeThumb()
{
    if (!slider_)
        return;
    // At value 15, x is 360 * 15 / 30 = 180: the minimum track is 180 wide and centred at 90, the
    // maximum track 180 wide and centred at 270.
    const float x = kTrackWidth * sliderValue_ / kSliderMax;
    sliderThumb_->setPosition(CCPoint2D(x, kThumbSize / 2));
    // The tracks meet under the thumb: the minimum image left of it, the maximum image right of it.
    auto span = [&](CCNode* track, float from, float to) {
        const float width = std::max(0.0f, to - from);
        // At either end of the slider one track has no width and is hidden instead of being drawn
        // empty.
        track->setVisible(width > 0);
        track->setContentSize(CCSize2D(width, kTrackHeight));
        track->setPosition(CCPoint2D(from + width / 2, kThumbSize / 2));
    };
    span(minimumTrack_, 0, x);
    span(maximumTrack_, x, kTrackWidth);
}

// Stores new data and refreshes the texts but leaves the progress overlay as it is;
// applyUIChangesFromTerms does the same and also removes the overlay.
void AgeVerificationViewController::setSharedData(const TermsSharedData& data)
{
    sharedData_ = data;
    setLabelTextFromBundle();
}

void AgeVerificationViewController::present()
{
    // A repeated call is ignored, so the layer is added to the modal layers once per presentation.
    if (presented_)
        return;
    presented_ = true;
    shownDialogs().insert(this);
    CCModalLayers::add(this);
}

void AgeVerificationViewController::dismiss()
{
    if (!presented_)
        return;
    // The flag and the registry entry are cleared before the layer is removed, so no member is
    // touched after a removal that may end the dialog's life.
    presented_ = false;
    shownDialogs().erase(this);
    CCModalLayers::remove(this);
}

void AgeVerificationViewController::setLabelTextFromBundle()
{
    // A bundle is required here, although text could do without one. Since initWithNib comes
    // through this method, the requirement already holds at creation.
    termsAssert(bundle_.has_value(), "Null bundle in setLabelTextFromBundle:");
    const bool eu = sharedData_.euDialogText;
    const char* key = !hasTerms_ ? "pellmarrow_acceptButtonNoTerms"
                                 : (eu ? "pellmarrow_acceptButton EU" : "pellmarrow_acceptButton ROW");
    acceptButton_->setTitle(text(key, "<UNKNOWN>"), kTermsControlStateNormal);
    if (ageLabel_) {
        ageLabel_->setString(text("pellmarrow_ageLabel", "<UNKNOWN>"));
        ageLabel_->autoShrink();
    }
    updateDeclarationText();
}

// Rebuilds the whole declaration from the strings, the shared data and the look, so it has to run
// again whenever one of them changes. The layout without a declaration returns early.
void AgeVerificationViewController::updateDeclarationText()
{
    if (!declaration_)
        return;
    const std::string plain = declarationText();
    const InlineLink privacy{text("pellmarrow_inlineLink_privacyPolicy", "pellmarrow_inlineLink_privacyPolicy"),
                             sharedData_.urlForPrivacyPolicy(bundle_, overrideBundle_)};
    const InlineLink agreement{text("pellmarrow_inlineLink_userAgreement", "pellmarrow_inlineLink_userAgreement"),
                               sharedData_.urlForUserAgreement(bundle_, overrideBundle_)};
    DeclarationLook look;
    look.font = kFont;
    const int size = std::atoi(text("pellmarrow_declaration_fontSize", "13").c_str());
    // atoi yields 0 for text that is not a number, so an unusable or negative size falls back to
    // 13.
    look.fontSize = static_cast<float>(size > 0 ? size : 13);
    look.textColour = uiConfig_.labelColor;
    look.linkColour = kLinkColour;
    look.outlineColour = uiConfig_.textOutlineColor;
    look.outline = 1;
    look.rightToLeft = text("pellmarrow_textDirection", "ltr") == "rtl";
    declaration_->setRuns(declarationRuns(plain, privacy, agreement), look);
}

std::string AgeVerificationViewController::declarationText() const
{
    return text(sharedData_.euDialogText ? "pellmarrow_iAcceptLabel EU" : "pellmarrow_iAcceptLabel ROW", "<UNKNOWN>");
}

std::string AgeVerificationViewController::acceptTitle() const
{
    return acceptButton_->titleForState(acceptButton_->state());
}

// Does nothing in a layout without a slider. Values beyond the ends are clamped, so dragging past
// the track stops at 0 or 30.
void AgeVerificationViewController::setSliderValue(float value)
{
    if (!slider_)
        return;
    sliderValue_ = std::clamp(value, 0.0f, static_cast<float>(kSliderMax));
    age_ = static_cast<int>(sliderValue_);
    placeThumb();
    updateAge();
}

// Derives the age from the slider and the accept state from the age. A layout without a slider
// returns early, which leaves accept enabled and the age at 0.
void AgeVerificationViewController::updateAge()
{
    if (!slider_)
        return;
    age_ = static_cast<int>(sliderValue_);
    ageField_->setString(ageFieldText().c_str());
    // The cut to a whole number means that 0.9 still counts as age 0 and keeps accept disabled,
    // while 1.0 enables it.
    acceptEnabled_ = age_ > 0;
    acceptButton_->setEnabled(acceptEnabled_);
    acceptButton_->setOpacity(acceptOpacity());
}

std::string AgeVerificationViewController::ageFieldText() const
{
    // Age 29 reads "29" and the top of the slider reads "30+", as it stands for 30 and above.
    return std::to_string(age_) + (age_ == kSliderMax ? "+" : "");
}

uint8_t AgeVerificationViewController::acceptOpacity() const
{
    return acceptEnabled_ ? 255 : 128;
}

// Passes everyone when no age gate is required. Otherwise the minimum is 13 unless the
// configuration gives another; an absent value or -1 keeps 13. With a configured 16, age 15 fails
// and 16 passes.
bool AgeVerificationViewController::userHasMetAgeCriteriaIfNeeded() const
{
    if (!sharedData_.ageGateRequired)
        return true;
    int64_t minimum = 13;
    const std::optional<TermsServerData>& config = sharedData_.lastTermsConfig;
    if (config && config->ageRequired && *config->ageRequired != -1)
        minimum = *config->ageRequired;
    return age_ >= minimum;
}

void AgeVerificationViewController::accept()
{
    // The enabled flag is tested here because touchEnded calls this for a release on the button
    // without asking for its state. An open alert blocks accepting as well.
    if (!acceptEnabled_ || errorDialog_)
        return;
    if (userHasMetAgeCriteriaIfNeeded() || sharedData_.canPassUnderAge) {
        if (delegate_) {
            const std::optional<TermsServerData>& config = sharedData_.lastTermsConfig;
            // The delegate may dismiss the dialog in this call, so the method returns without
            // touching members afterwards. Without a received configuration the version is passed
            // as empty.
            delegate_->userAcceptedTermsForVersion(config ? config->version : std::nullopt, age_);
        }
        return;
    }
    setLockdownExpiryTime();
    showNotMetCriteriaDialog();
}

// Stores the look and applies it to the existing controls. Controls missing from the current
// layout are skipped, and replaced nodes are written back to their members so later calls act on
// the live ones.
void AgeVerificationViewController::applyUIChangesFromConfig(const TermsUIConfig& config)
{
    uiConfig_ = config;
    if (config.labelColor && ageLabel_)
        ageLabel_->setTextColor(rgb8(*config.labelColor), alpha8(*config.labelColor));
    if (config.textOutlineColor) {
        if (ageLabel_)
            ageLabel_->setOutline(config.textOutlineColor, 1);
        acceptButton_->textOverlay()->setOutline(config.textOutlineColor, 1);
    }
    if (config.acceptButtonTextColor)
        acceptButton_->setTitleColor(rgb8(*config.acceptButtonTextColor), kTermsControlStateNormal);
    if (config.acceptButtonDisabledTextColor)
        acceptButton_->setTitleColor(rgb8(*config.acceptButtonDisabledTextColor), kTermsControlStateDisabled);
    if (config.acceptButtonBackgroundImage) {
        acceptButton_->setBackgroundImage(config.acceptButtonBackgroundImage, kTermsControlStateNormal);
        // The plain face would otherwise stay as a child of the button beside the new picture. On
        // a later call the lookup finds nothing and the step is skipped.
        if (CCNode* face = acceptButton_->findChildByTag(kTagButtonFace))
            face->removeFromParent(true);
    }
    if (config.acceptButtonDisabledBackgroundImage)
        acceptButton_->setBackgroundImage(config.acceptButtonDisabledBackgroundImage, kTermsControlStateDisabled);
    if (config.ageEditTextColor && ageField_)
        ageField_->setColor(rgb8(*config.ageEditTextColor));
    if (config.ageEditTextBackgroundImage && ageFieldBox_)
        ageFieldBox_ = replaceNode(ageFieldBox_, picture(config.ageEditTextBackgroundImage, kFieldWidth, kFieldHeight,
                                                         kFieldColour));
    if (config.backgroundImage) {
        background_ = replaceNode(background_, picture(config.backgroundImage, kPanelWidth, kPanelHeight, kPanelColour));
        // The picture is the background now: the panel itself turns clear.
        panel_->setOpacity(0);
    }
    if (slider_) {
        if (config.seekBarThumbImage)
            sliderThumb_ = replaceNode(sliderThumb_, picture(config.seekBarThumbImage, kThumbSize, kThumbSize,
                                                             kThumbColour));
        if (config.seekBarProgressMinimumImage)
            minimumTrack_ = replaceNode(minimumTrack_, picture(config.seekBarProgressMinimumImage, kTrackWidth,
                                                               kTrackHeight, kTrackColour));
        if (config.seekBarProgressMaximumImage)
            maximumTrack_ = replaceNode(maximumTrack_, picture(config.seekBarProgressMaximumImage, kTrackWidth,
                                                               kTrackHeight, kTrackColour));
        // Replacement tracks arrive at full width, so they have to be cut to the current slider
        // value again.
        placeThumb();
    }
    acceptButton_->layoutSubviews();
    // The declaration takes its text and outline colours from uiConfig_, so it is rebuilt with the
    // new look.
    updateDeclarationText();
}

void AgeVerificationViewController::applyUIChangesFromTerms(const TermsSharedData& data)
{
    setProgressVisible(false, false);
    sharedData_ = data;
    setLabelTextFromBundle();
}

// Removes the present overlay and builds a new one if asked, so switching between loading and
// failure needs no separate step. The background picture is hidden while an overlay is up.
void AgeVerificationViewController::setProgressVisible(bool visible, bool isFailure)
{
    if (background_)
        background_->setVisible(false);
    if (progressHud_) {
        progressHud_->removeFromParent(true);
        progressHud_ = nullptr;
        // The retry label is a child of the removed overlay, so its pointer must go too, or
        // touchBegan would test a node that may be gone.
        retryButton_ = nullptr;
    }
    overlay_ = Overlay::None;
    if (!visible) {
        if (background_)
            background_->setVisible(true);
        return;
    }
    const float w = 300, h = 150;
    progressHud_ = CCLayerColor::create(CCColorRGBA8{0, 0, 0, 200}, w, h);
    progressHud_->setPosition(CCPoint2D((kPanelWidth - w) / 2, (kPanelHeight - h) / 2));
    progressHud_->setTag(kTagOverlay);
    // Order 10 puts the overlay above the controls, while the refusal alert at 20 stays above the
    // overlay.
    panel_->addChild(progressHud_, 10);
    if (isFailure) {
        overlay_ = Overlay::Failure;
        place(progressHud_,
              label(text("pellmarrow_unableToConnect", "Unable to connect, please check your internet connection."),
                    16, w - 30, kLabelColour),
              w / 2, h * 0.65f, 0);
        // A plain label with no touch handling of its own; touchBegan hit-tests it through this
        // pointer.
        retryButton_ = label(text("pellmarrow_retry", "RETRY"), 22, 0, rgb8(kLinkColour));
        place(progressHud_, retryButton_, w / 2, h * 0.2f, kTagRetry);
    } else {
        overlay_ = Overlay::Loading;
        // The spinner: a turning square above the label.
        CCLayerColor* spinner = CCLayerColor::create(CCColorRGBA8{255, 255, 255, 255}, 24, 24);
        place(progressHud_, spinner, w / 2, h * 0.62f, 0);
        spinner->startAction(CCRepeatForever::create(CCRotateBy::create(1.0f, 360.0f)));
        place(progressHud_, label(text("pellmarrow_loading", "LOADING"), 20, 0, kLabelColour), w / 2, h * 0.25f, 0);
    }
}

void AgeVerificationViewController::openLink(const std::string& address)
{
    // The address comes from the declaration's links, and whatever is not classed as a browser
    // link is logged and dropped.
    if (actionForNavigation(address) != LinkAction::OpenInBrowser) {
        termsLog(kSdkTag, "Refused to open a link that is not a web address");
        return;
    }
    host::links::openWebAddress(address, host::settings::PlatformSettings::current().value("links.open") == "1");
}

void AgeVerificationViewController::setLockdownExpiryTime()
{
    const std::optional<TermsServerData>& config = sharedData_.lastTermsConfig;
    // The wait is in seconds and is 600 when the configuration has none. Set at time 1000, the
    // lockdown then ends at 1600.
    const double wait = config && config->ageFailureWaitTime ? *config->ageFailureWaitTime : 600.0;
    lockdownExpiryTime_ = secondsNow() + wait;
}

bool AgeVerificationViewController::areWeUnderLockdown() const
{
    // Without an expiry time there is no lockdown. The comparison is strict, so the lockdown is
    // already over at the expiry moment itself.
    return lockdownExpiryTime_ && *lockdownExpiryTime_ > secondsNow();
}

// Puts an alert without a button over the panel. While errorDialog_ is set, accept and the touch
// handlers do nothing, so the pointer also acts as the screen's lock.
void AgeVerificationViewController::showNotMetCriteriaDialog()
{
    termsAssert(bundle_.has_value(), "Failed to find bundle for localisation text");
    if (errorDialog_)
        return;
    const float w = 420, h = 160;
    errorDialog_ = CCLayerColor::create(CCColorRGBA8{240, 240, 240, 255}, w, h);
    errorDialog_->setPosition(CCPoint2D((kPanelWidth - w) / 2, (kPanelHeight - h) / 2));
    errorDialog_->setTag(kTagErrorDialog);
    panel_->addChild(errorDialog_, 20);
    place(errorDialog_, label(text("pellmarrow_criteriaNotMetDescription", "<UNKNOWN>"), 17, w - 40, CCColorRGB8{20, 20, 20}),
          w / 2, h / 2, 0);
}

void AgeVerificationViewController::dismissErrorDialog()
{
    if (errorDialog_) {
        errorDialog_->removeFromParent(true);
        errorDialog_ = nullptr;
    }
    // Clearing the expiry together with the alert returns the dialog to its state before the
    // refusal; the next refused age sets a new one.
    lockdownExpiryTime_.reset();
}

void AgeVerificationViewController::onEnterForeground()
{
    // No timer removes the alert: when the wait runs out in the foreground, it stays until the
    // next return from the background. Returning too early leaves it in place.
    if (!areWeUnderLockdown() && errorDialog_)
        dismissErrorDialog();
}

void AgeVerificationViewController::applicationWillEnterForeground()
{
    // Iterates over a copy, so a change to the registry during the loop cannot invalidate the
    // iterator.
    const std::set<AgeVerificationViewController*> dialogs = shownDialogs();
    for (AgeVerificationViewController* dialog : dialogs)
        dialog->onEnterForeground();
}

bool AgeVerificationViewController::hit(CCNode* node, CCTouch* touch) const
{
    if (!node || !node->isVisible() || !node->getParent())
        return false;
    // The bounding box is in the parent's coordinates, so the touch is converted through the
    // parent and not through the node itself.
    const CCPoint2D local = node->getParent()->touchToLocal(touch);
    return node->getBoundingBox().containsPoint(local);
}

bool AgeVerificationViewController::touchBegan(CCTouch* touch, CCEvent*)
{
    // Tests the layers from the top down: alert, progress overlay, slider. Every path returns
    // true, so the touch is claimed even when it hits no control.
    draggingSlider_ = false;
    if (errorDialog_)
        return true;
    if (progressHud_) {
        if (retryButton_ && hit(retryButton_, touch) && delegate_)
            delegate_->userRequestedRetryDownload();
        return true;
    }
    // The thumb is tested separately because it reaches past the slider's box: at value 0 it spans
    // x from -16 to 16, and its left half lies outside.
    if (slider_ && (hit(slider_, touch) || hit(sliderThumb_, touch))) {
        draggingSlider_ = true;
        // Moves the thumb to the finger at once, so a tap on the track works without a drag.
        touchMoved(touch, nullptr);
    }
    return true;
}

void AgeVerificationViewController::touchMoved(CCTouch* touch, CCEvent*)
{
    if (!draggingSlider_)
        return;
    const CCPoint2D local = slider_->touchToLocal(touch);
    // Position 234 on the 360 wide track gives 234 / 360 * 30 = 19.5, shown as age 19. The
    // conversion is relative to the slider, so the finger may leave its row during a drag.
    setSliderValue(local.x / kTrackWidth * kSliderMax);
}

void AgeVerificationViewController::touchEnded(CCTouch* touch, CCEvent*)
{
    // A touch that dragged the slider ends here, so letting go over the accept button or a link
    // does not trigger it.
    if (draggingSlider_ || errorDialog_ || progressHud_) {
        draggingSlider_ = false;
        return;
    }
    // Retained: accepting dismisses the dialog.
    retain();
    if (hit(acceptButton_, touch))
        accept();
    else if (declaration_ && hit(declaration_, touch)) {
        const std::string address = declaration_->linkAt(declaration_->touchToLocal(touch));
        if (!address.empty())
            openLink(address);
    }
    // Balances the retain above but defers the release, so the object outlives the rest of this
    // touch call.
    autorelease();
}

// Shows the advisory at once and lets it remove itself after the given seconds. Returns null if
// the layer cannot be set up; otherwise the pointer is autoreleased and not owned by the caller.
HealthAdvisoryViewController* HealthAdvisoryViewController::show(const std::optional<StringsBundle>& bundle,
                                                                 int64_t seconds)
{
    auto* advisory = new HealthAdvisoryViewController();
    if (!initModal(advisory, CCColorRGBA8{0, 0, 0, 230}, kTouchPriority)) {
        delete advisory;
        return nullptr;
    }
    advisory->autorelease();
    const CCSize2D win = advisory->getContentSize();
    auto text = [&](const char* key) { return bundle ? bundle->localizedString(key, "<UNKNOWN>") : std::string("<UNKNOWN>"); };
    place(advisory, label(text("pellmarrow_healthAdvisoryDialogTitle"), 28, win.width - 200, kLabelColour),
          win.width / 2, win.height * 0.7f, kTagTitle);
    place(advisory, label(text("pellmarrow_healthAdvisoryDialogText"), 18, win.width - 200, kLabelColour),
          win.width / 2, win.height * 0.4f, kTagText);
    CCModalLayers::add(advisory);
    // The delay and the dismissal run as one action on the advisory itself, so no outside timer
    // has to keep track of it.
    advisory->startAction(CCSequence::createFromPair(
        CCDelayTime::create(static_cast<float>(seconds)),
        CCCallFunc::create(advisory, static_cast<CCCallFuncCallback>(&HealthAdvisoryViewController::dismiss))));
    return advisory;
}

bool HealthAdvisoryViewController::touchBegan(CCTouch*, CCEvent*)
{
    // Claims each touch and does nothing with it, so the player cannot close the advisory early by
    // tapping.
    return true;
}

void HealthAdvisoryViewController::dismiss()
{
    CCModalLayers::remove(this);
}

} // namespace terms
