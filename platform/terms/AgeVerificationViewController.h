// The terms dialog and the health advisory as engine nodes: modal layers on the director's notification node,
// above every scene and popup, swallowing every touch while shown. The dialog shows the declaration with its two
// links, the accept button and, in the age-gate variant, an age slider with its read-only field; it waits for the
// country configuration behind a loading overlay, offers retry after a failed download, and after a refused age
// locks the screen behind a button-less alert until a return to the foreground after the wait.
#pragma once
#include "engine/core/CCLayer.h"
#include "platform/terms/StringsFile.h"
#include "platform/terms/TermsRecords.h"
#include "platform/terms/TermsUIConfig.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class CCLabelTTF;
class CCSprite;
} // namespace engine

namespace terms {

class AgeVerificationViewControllerDelegate;
class TermsDeclarationView;
class TermsStrokedLabel;
class TermsUIButton;

class AgeVerificationViewController : public engine::CCLayerColor {
public:
    static AgeVerificationViewController* create(const std::string& nibName, const std::optional<StringsBundle>& bundle,
                                                 const std::optional<StringsBundle>& overrideBundle,
                                                 bool waitingForData, bool straightToRetry);
    ~AgeVerificationViewController() override;

    void setDelegate(AgeVerificationViewControllerDelegate* delegate) { delegate_ = delegate; }
    void setSharedData(const TermsSharedData& data);
    // Onto the notification node, above everything; dismiss takes it away again.
    void present();
    void dismiss();
    bool isPresented() const { return presented_; }

    // The accept button's action.
    void accept();
    // Moves the slider (the age is its value cut to a whole number, 0 to 30) and shows the age.
    void setSliderValue(float value);
    void updateAge();
    void applyUIChangesFromTerms(const TermsSharedData& data);
    // Applies the set fields of the look to the controls; unset ones leave them as the layout made them.
    void applyUIChangesFromConfig(const TermsUIConfig& config);
    void configFailedToDownload() { setProgressVisible(true, true); }
    void configDownloadRestarted() { setProgressVisible(true, false); }
    void setProgressVisible(bool visible, bool isFailure);
    bool userHasMetAgeCriteriaIfNeeded() const;
    // Opens a link of the declaration in the browser; other addresses are refused.
    void openLink(const std::string& address);

    void setLockdownExpiryTime();
    bool areWeUnderLockdown() const;
    void onEnterForeground();
    // Every shown dialog hears the application's return to the foreground.
    static void applicationWillEnterForeground();

    // What the screen shows, for tests and the node dump.
    int age() const { return age_; }
    bool hasSlider() const { return slider_ != nullptr; }
    bool hasTerms() const { return hasTerms_; }
    std::string ageFieldText() const;
    bool acceptEnabled() const { return acceptEnabled_; }
    uint8_t acceptOpacity() const;
    std::string acceptTitle() const;
    std::string declarationText() const;
    // The declaration as shown: its runs, links included.
    TermsDeclarationView* declarationView() const { return declaration_; }
    TermsUIButton* acceptButton() const { return acceptButton_; }
    TermsStrokedLabel* ageLabel() const { return ageLabel_; }
    engine::CCLabelTTF* ageField() const { return ageField_; }
    engine::CCNode* ageFieldBackground() const { return ageFieldBox_; }
    engine::CCNode* background() const { return background_; }
    engine::CCLayerColor* panel() const { return panel_; }
    engine::CCNode* sliderThumb() const { return sliderThumb_; }
    engine::CCNode* sliderMinimumTrack() const { return minimumTrack_; }
    engine::CCNode* sliderMaximumTrack() const { return maximumTrack_; }
    enum class Overlay { None, Loading, Failure };
    Overlay overlay() const { return overlay_; }
    bool isErrorDialogShown() const { return errorDialog_ != nullptr; }

    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void touchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void touchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;

    // Above every other receiver but the developer message box and the health advisory.
    static constexpr int32_t kTouchPriority = -2147483645;
    enum Tag { kTagPanel = 1, kTagDeclaration, kTagAccept, kTagAgeField, kTagSlider, kTagOverlay, kTagRetry,
               kTagErrorDialog, kTagAgeLabel, kTagBackground };

private:
    bool initWithNib(const std::string& nibName, const std::optional<StringsBundle>& bundle,
                     const std::optional<StringsBundle>& overrideBundle, bool waitingForData, bool straightToRetry);
    // The three layouts: with the age controls, terms only, and pre-COPPA (age controls, no links).
    void layoutAgeVerification();
    void layoutTermsOnly();
    void layoutPreCOPPA();
    void layoutDeclaration(float centreY, float height);
    void layoutAgeControls(float y);
    void layoutAcceptButton();
    void placeThumb();
    std::string text(const char* key, const char* missing) const;
    void setLabelTextFromBundle();
    void updateDeclarationText();
    void showNotMetCriteriaDialog();
    void dismissErrorDialog();
    bool hit(engine::CCNode* node, engine::CCTouch* touch) const;

    std::optional<StringsBundle> bundle_, overrideBundle_;
    TermsSharedData sharedData_;
    TermsUIConfig uiConfig_;
    AgeVerificationViewControllerDelegate* delegate_ = nullptr;
    int age_ = 0;
    float sliderValue_ = 0;
    bool hasTerms_ = true;
    bool presented_ = false;
    bool acceptEnabled_ = true;
    bool draggingSlider_ = false;
    std::optional<double> lockdownExpiryTime_;
    Overlay overlay_ = Overlay::None;

    engine::CCLayerColor* panel_ = nullptr;
    engine::CCNode* background_ = nullptr;
    TermsDeclarationView* declaration_ = nullptr;
    TermsUIButton* acceptButton_ = nullptr;
    TermsStrokedLabel* ageLabel_ = nullptr;
    engine::CCLabelTTF* ageField_ = nullptr;
    engine::CCNode* ageFieldBox_ = nullptr;
    engine::CCNode* slider_ = nullptr;
    engine::CCNode* minimumTrack_ = nullptr;
    engine::CCNode* maximumTrack_ = nullptr;
    engine::CCNode* sliderThumb_ = nullptr;
    engine::CCLayerColor* progressHud_ = nullptr;
    engine::CCLabelTTF* retryButton_ = nullptr;
    engine::CCLayerColor* errorDialog_ = nullptr;
};

// The China health advisory: its title and text over everything for the given seconds.
class HealthAdvisoryViewController : public engine::CCLayerColor {
public:
    static HealthAdvisoryViewController* show(const std::optional<StringsBundle>& bundle, int64_t seconds);
    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void dismiss();
    enum Tag { kTagTitle = 1, kTagText };
    // Shown over the terms dialog, so it takes the touches before it.
    static constexpr int32_t kTouchPriority = -2147483646;
};

} // namespace terms
