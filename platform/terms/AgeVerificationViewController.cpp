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

#include <algorithm>
#include <cstdlib>
#include <set>

namespace terms {

using namespace engine;

namespace {

constexpr const char* kFont = "HelveticaNeue";
constexpr const char* kImages = "AgeVerification.bundle/images/";
constexpr int kSliderMax = 30;
constexpr float kPanelWidth = 640, kPanelHeight = 420, kTrackWidth = 360;
const CCColorRGB8 kLabelColour{255, 255, 255};
const CCColorRGB8 kDeclarationColour{50, 35, 20};
const CCColorRGB8 kLinkColour{0, 255, 153};

std::set<AgeVerificationViewController*>& shownDialogs()
{
    static std::set<AgeVerificationViewController*> dialogs;
    return dialogs;
}

CCLabelTTF* label(const std::string& text, float size, float width, const CCColorRGB8& colour)
{
    CCLabelTTF* l = width > 0 ? CCLabelTTF::create(text.c_str(), kFont, CCSize2D(width, 0), CCLabelTTF::kAlignCenter,
                                                   CCLabelTTF::kAlignCenter, size)
                              : CCLabelTTF::create(text.c_str(), kFont, size);
    if (l)
        l->setColor(colour);
    return l;
}

// An image of the bundle stretched over the box, or a plain colour when the picture is missing.
CCNode* picture(const char* name, float width, float height, const CCColorRGBA8& fallback)
{
    if (CCSprite* sprite = CCSprite::createFromFile(std::string(kImages) + name)) {
        const CCSize2D size = sprite->getContentSize();
        if (size.width > 0 && size.height > 0) {
            sprite->setScaleX(width / size.width);
            sprite->setScaleY(height / size.height);
        }
        return sprite;
    }
    return CCLayerColor::create(fallback, width, height);
}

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

std::string AgeVerificationViewController::text(const char* key, const char* missing) const
{
    return bundle_ ? bundle_->localizedString(key, missing) : std::string(missing);
}

bool AgeVerificationViewController::initWithNib(const std::string& nibName, const std::optional<StringsBundle>& bundle,
                                                const std::optional<StringsBundle>& overrideBundle,
                                                bool waitingForData, bool straightToRetry)
{
    if (!initModal(this, CCColorRGBA8{0, 0, 0, 160}, kTouchPriority))
        return false;
    bundle_ = bundle;
    overrideBundle_ = overrideBundle;
    hasTerms_ = nibName.find("preCOPPA") == std::string::npos;
    const CCSize2D win = getContentSize();

    panel_ = CCLayerColor::create(CCColorRGBA8{30, 30, 40, 255}, kPanelWidth, kPanelHeight);
    panel_->setPosition(CCPoint2D((win.width - kPanelWidth) / 2, (win.height - kPanelHeight) / 2));
    panel_->setTag(kTagPanel);
    addChild(panel_);
    CCNode* background = picture("background.png", kPanelWidth, kPanelHeight, CCColorRGBA8{30, 30, 40, 255});
    place(panel_, background, kPanelWidth / 2, kPanelHeight / 2, 0);
    background_ = dynamic_cast<CCSprite*>(background);

    const bool ageControls = nibName == "AgeVerificationViewController";
    const float declarationY = ageControls ? 300 : 260;
    declaration_ = label("", 13, kPanelWidth - 80, kDeclarationColour);
    place(panel_, declaration_, kPanelWidth / 2, declarationY, kTagDeclaration);
    // The declaration's links, in its own words.
    userAgreementLink_ = label(text("pellmarrow_inlineLink_userAgreement", "pellmarrow_inlineLink_userAgreement"), 15,
                               0, kLinkColour);
    place(panel_, userAgreementLink_, kPanelWidth * 0.3f, declarationY - 80, kTagUserAgreementLink);
    privacyPolicyLink_ = label(text("pellmarrow_inlineLink_privacyPolicy", "pellmarrow_inlineLink_privacyPolicy"), 15,
                               0, kLinkColour);
    place(panel_, privacyPolicyLink_, kPanelWidth * 0.7f, declarationY - 80, kTagPrivacyPolicyLink);

    if (ageControls) {
        ageLabel_ = label("", 18, 0, kLabelColour);
        place(panel_, ageLabel_, 90, 150, kTagAgeLabel);
        slider_ = picture("white_track.png", kTrackWidth, 8, CCColorRGBA8{255, 255, 255, 255});
        place(panel_, slider_, kPanelWidth / 2, 150, kTagSlider);
        sliderThumb_ = picture("seekthumb.png", 32, 32, CCColorRGBA8{200, 200, 200, 255});
        place(panel_, sliderThumb_, kPanelWidth / 2 - kTrackWidth / 2, 150, 0);
        CCNode* box = picture("input_box.png", 70, 40, CCColorRGBA8{255, 255, 255, 255});
        place(panel_, box, kPanelWidth - 80, 150, 0);
        ageField_ = label("0", 20, 0, CCColorRGB8{20, 20, 20});
        place(panel_, ageField_, kPanelWidth - 80, 150, kTagAgeField);
    }

    acceptButton_ = picture("button_bg_accept.png", 260, 60, CCColorRGBA8{40, 160, 90, 255});
    place(panel_, acceptButton_, kPanelWidth / 2, 60, kTagAccept);
    acceptLabel_ = label("", 22, 0, kLabelColour);
    place(panel_, acceptLabel_, kPanelWidth / 2, 60, 0);

    updateAge();
    setLabelTextFromBundle();
    setProgressVisible(waitingForData, straightToRetry);
    return true;
}

void AgeVerificationViewController::setSharedData(const TermsSharedData& data)
{
    sharedData_ = data;
    setLabelTextFromBundle();
}

void AgeVerificationViewController::present()
{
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
    presented_ = false;
    shownDialogs().erase(this);
    CCModalLayers::remove(this);
}

void AgeVerificationViewController::setLabelTextFromBundle()
{
    termsAssert(bundle_.has_value(), "Null bundle in setLabelTextFromBundle:");
    const bool eu = sharedData_.euDialogText;
    const char* key = !hasTerms_ ? "pellmarrow_acceptButtonNoTerms"
                                 : (eu ? "pellmarrow_acceptButton EU" : "pellmarrow_acceptButton ROW");
    acceptLabel_->setString(text(key, "<UNKNOWN>").c_str());
    if (ageLabel_)
        ageLabel_->setString(text("pellmarrow_ageLabel", "<UNKNOWN>").c_str());
    const int size = std::atoi(text("pellmarrow_declaration_fontSize", "13").c_str());
    declaration_->setFontSize(static_cast<float>(size > 0 ? size : 13));
    declaration_->setString(declarationText().c_str());
}

std::string AgeVerificationViewController::declarationText() const
{
    return text(sharedData_.euDialogText ? "pellmarrow_iAcceptLabel EU" : "pellmarrow_iAcceptLabel ROW", "<UNKNOWN>");
}

std::string AgeVerificationViewController::acceptTitle() const
{
    return acceptLabel_->getString();
}

void AgeVerificationViewController::setSliderValue(float value)
{
    if (!slider_)
        return;
    value = std::clamp(value, 0.0f, static_cast<float>(kSliderMax));
    sliderThumb_->setPositionX(kPanelWidth / 2 - kTrackWidth / 2 + kTrackWidth * value / kSliderMax);
    age_ = static_cast<int>(value);
    updateAge();
}

void AgeVerificationViewController::updateAge()
{
    if (!slider_)
        return;
    ageField_->setString(ageFieldText().c_str());
    acceptEnabled_ = age_ > 0;
    if (CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(acceptButton_))
        rgba->setOpacity(acceptOpacity());
    acceptLabel_->setOpacity(acceptOpacity());
}

std::string AgeVerificationViewController::ageFieldText() const
{
    return std::to_string(age_) + (age_ == kSliderMax ? "+" : "");
}

uint8_t AgeVerificationViewController::acceptOpacity() const
{
    return acceptEnabled_ ? 255 : 128;
}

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
    if (!acceptEnabled_ || errorDialog_)
        return;
    if (userHasMetAgeCriteriaIfNeeded() || sharedData_.canPassUnderAge) {
        if (delegate_) {
            const std::optional<TermsServerData>& config = sharedData_.lastTermsConfig;
            delegate_->userAcceptedTermsForVersion(config ? config->version : std::nullopt, age_);
        }
        return;
    }
    setLockdownExpiryTime();
    showNotMetCriteriaDialog();
}

void AgeVerificationViewController::applyUIChangesFromTerms(const TermsSharedData& data)
{
    setProgressVisible(false, false);
    sharedData_ = data;
    setLabelTextFromBundle();
}

void AgeVerificationViewController::setProgressVisible(bool visible, bool isFailure)
{
    if (background_)
        background_->setVisible(false);
    if (progressHud_) {
        progressHud_->removeFromParent(true);
        progressHud_ = nullptr;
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
    panel_->addChild(progressHud_, 10);
    if (isFailure) {
        overlay_ = Overlay::Failure;
        place(progressHud_,
              label(text("pellmarrow_unableToConnect", "Unable to connect, please check your internet connection."),
                    16, w - 30, kLabelColour),
              w / 2, h * 0.65f, 0);
        retryButton_ = label(text("pellmarrow_retry", "RETRY"), 22, 0, kLinkColour);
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
    if (actionForNavigation(address) != LinkAction::OpenInBrowser) {
        termsLog(kSdkTag, "Refused to open a link that is not a web address");
        return;
    }
    host::links::openWebAddress(address, host::settings::PlatformSettings::current().value("links.open") == "1");
}

void AgeVerificationViewController::setLockdownExpiryTime()
{
    const std::optional<TermsServerData>& config = sharedData_.lastTermsConfig;
    const double wait = config && config->ageFailureWaitTime ? *config->ageFailureWaitTime : 600.0;
    lockdownExpiryTime_ = secondsNow() + wait;
}

bool AgeVerificationViewController::areWeUnderLockdown() const
{
    return lockdownExpiryTime_ && *lockdownExpiryTime_ > secondsNow();
}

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
    lockdownExpiryTime_.reset();
}

void AgeVerificationViewController::onEnterForeground()
{
    if (!areWeUnderLockdown() && errorDialog_)
        dismissErrorDialog();
}

void AgeVerificationViewController::applicationWillEnterForeground()
{
    const std::set<AgeVerificationViewController*> dialogs = shownDialogs();
    for (AgeVerificationViewController* dialog : dialogs)
        dialog->onEnterForeground();
}

bool AgeVerificationViewController::hit(CCNode* node, CCTouch* touch) const
{
    if (!node || !node->isVisible() || !node->getParent())
        return false;
    const CCPoint2D local = node->getParent()->touchToLocal(touch);
    return node->getBoundingBox().containsPoint(local);
}

bool AgeVerificationViewController::touchBegan(CCTouch* touch, CCEvent*)
{
    draggingSlider_ = false;
    if (errorDialog_)
        return true;
    if (progressHud_) {
        if (retryButton_ && hit(retryButton_, touch) && delegate_)
            delegate_->userRequestedRetryDownload();
        return true;
    }
    if (slider_ && (hit(slider_, touch) || hit(sliderThumb_, touch))) {
        draggingSlider_ = true;
        touchMoved(touch, nullptr);
    }
    return true;
}

void AgeVerificationViewController::touchMoved(CCTouch* touch, CCEvent*)
{
    if (!draggingSlider_)
        return;
    const CCPoint2D local = panel_->touchToLocal(touch);
    const float left = kPanelWidth / 2 - kTrackWidth / 2;
    setSliderValue((local.x - left) / kTrackWidth * kSliderMax);
}

void AgeVerificationViewController::touchEnded(CCTouch* touch, CCEvent*)
{
    if (draggingSlider_ || errorDialog_ || progressHud_) {
        draggingSlider_ = false;
        return;
    }
    // Retained: accepting dismisses the dialog.
    retain();
    if (hit(acceptButton_, touch))
        accept();
    else if (hit(userAgreementLink_, touch))
        openLink(sharedData_.urlForUserAgreement(bundle_, overrideBundle_));
    else if (hit(privacyPolicyLink_, touch))
        openLink(sharedData_.urlForPrivacyPolicy(bundle_, overrideBundle_));
    autorelease();
}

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
    advisory->startAction(CCSequence::createFromPair(
        CCDelayTime::create(static_cast<float>(seconds)),
        CCCallFunc::create(advisory, static_cast<CCCallFuncCallback>(&HealthAdvisoryViewController::dismiss))));
    return advisory;
}

bool HealthAdvisoryViewController::touchBegan(CCTouch*, CCEvent*)
{
    return true;
}

void HealthAdvisoryViewController::dismiss()
{
    CCModalLayers::remove(this);
}

} // namespace terms
