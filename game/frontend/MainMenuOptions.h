// The main menu's settings popup: five pages that replace each other in one frame (main, options, iCloud,
// privacy, notifications). Every setting takes effect and is stored at once; the device back key does nothing.
#pragma once
#include "game/foundation/DetLocalizedObject.h"
#include "game/ui/OfficePopup.h"
#include "game/ui/ProgressRadial.h"

#include <vector>

namespace engine {
class CCMenu;
class CCNode;
class CCObject;
}

class MainMenu;
class NoteButton;

enum MainMenuOptionsPage {
    kOptionsPageMain = 0,
    kOptionsPageOptions = 1,
    kOptionsPageICloud = 2,
    kOptionsPagePrivacy = 3,
    kOptionsPageNotifications = 4,
};

class MainMenuOptions : public StandardOfficePopup, public IProgressBarListener, public DetLocalizedObject {
public:
    static constexpr int kTouchPriority = -8500;
    static constexpr int kPageMenuPriority = -8501;
    static constexpr int kLowerPageMenuPriority = -8502;
    static constexpr int kCornerMenuPriority = -8503;
    static constexpr int kMusicTag = 123;
    static constexpr int kSoundTag = 124;
    static constexpr int kOffMarkTag = 126;
    static constexpr int kCheckTag = 300;
    static constexpr int kFirstRowTag = 100;
    static constexpr int kDownloadCode = 13;
    static constexpr int kUploadCode = 12;
    static constexpr float kWidth = 450.0f;
    static constexpr float kHeight = 600.0f;
    // The notification rows: caption key and user default, tags 100 to 103.
    static const char* const kNotificationKeys[4];
    static const char* const kNotificationDefaults[4];
    // The language button's caption for each language index.
    static const char* const kLanguageKeys[4];

    // `saveExists`: whether profile 0 had a save when the menu built its start item.
    static MainMenuOptions* create(MainMenu* menu, bool saveExists);

    int getPopupType() override { return OfficePopupMainMenuOptions; }
    // The back key has no effect; the close button closes through StandardOfficePopup::close.
    void close() override {}
    void onBack() override {}
    void onClosed(engine::CCNode* node) override;

    virtual void onHoldCompleted();
    void relocalize() override;
    virtual bool initWithSave(bool saveExists);
    void onProgressCompleted() override { onHoldCompleted(); }

    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void touchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;

    void buildMainPage();
    void buildOptionsPage();
    void buildICloudPage();
    void buildPrivacyPage();
    void buildNotificationsPage();
    void toggleMusic();
    void toggleSound();
    void onBackButton(engine::CCObject* sender);
    void startDownload();
    void startUpload();
    // The close button: sound 63 and the standard close.
    void closeOptions();

    int getPage() const { return page; }
    bool hasSave() const { return saveExists; }
    bool isMusicOn() const { return musicOn; }
    bool isSoundOn() const { return soundOn; }
    bool getSkipTransitions() const { return skipTransitions; }
    engine::CCMenu* getButtonMenu() const { return buttonMenu; }
    engine::CCMenu* getCornerMenu() const { return cornerMenu; }
    NoteButton* getLanguageButton() const { return languageButton; }
    NoteButton* getTransitionsButton() const { return transitionsButton; }
    const std::vector<engine::CCNode*>& getNotificationRows() const { return notificationRows; }
    engine::CCNode* getDownloadTarget() const { return downloadTarget; }
    engine::CCNode* getUploadTarget() const { return uploadTarget; }
    ProgressRadial* getHoldProgress() const { return holdProgress; }
    // The note button of the button menu with the caption key, or null.
    NoteButton* findButton(const char* captionKey) const;

private:
    MainMenuOptions(MainMenu* menu, bool saveExists);
    // Page frame, corner buttons, version and EULA labels; every child of the popup goes first.
    void buildPageFrame(int pageValue, const char* titleKey);
    void buildCornerButtons();
    // The page's button menu with music and sound (when `withAudio`), at its place for the page.
    void buildButtonMenu(bool withAudio);
    // A note stacked above the last one; the first sits above the music and sound row.
    NoteButton* stackButton(const char* captionKey, engine::CCMenuCallback callback);
    void clearPageFields();
    void changePage(int pageValue);
    void setAudioButton(int tag, bool on);
    void startHold(int code, const engine::CCPoint2D& point);
    void dropHold();
    engine::CCNode* makeHoldTarget(const char* captionKey);
    engine::CCNode* makeNotificationRow(int index);

    void onMusic(engine::CCObject* sender);
    void onSound(engine::CCObject* sender);
    void onCloseButton(engine::CCObject* sender);
    void onCredits(engine::CCObject* sender);
    void onPrivacy(engine::CCObject* sender);
    void onOptions(engine::CCObject* sender);
    void onTransitions(engine::CCObject* sender);
    void onNotifications(engine::CCObject* sender);
    void onICloud(engine::CCObject* sender);
    void onLanguage(engine::CCObject* sender);
    void onUserAgreement(engine::CCObject* sender);
    void onPrivacyPolicy(engine::CCObject* sender);
    void onImpressum(engine::CCObject* sender);

    MainMenu* menu;
    int page = kOptionsPageMain;
    bool saveExists;
    bool musicOn = true;
    bool soundOn = true;
    bool skipTransitions = false;
    engine::CCMenu* buttonMenu = nullptr;
    engine::CCMenu* cornerMenu = nullptr;
    NoteButton* languageButton = nullptr;
    NoteButton* transitionsButton = nullptr;
    std::vector<engine::CCNode*> notificationRows;
    engine::CCNode* downloadTarget = nullptr;
    engine::CCNode* uploadTarget = nullptr;
    ProgressRadial* holdProgress = nullptr;
    engine::CCNode* eulaLabel = nullptr;
    // The top of the last stacked note in the button menu.
    float stackTop = 0.0f;
};
