// The one application object of the process. The game derives its application from it and
// implements the launch, background and foreground hooks; run() calls the launch hook and, when
// it agrees, starts the display-link caller.
#pragma once
#include <string>

#include "engine/core/CCApplicationProtocol.h"

namespace engine {

enum CCDeviceLanguage : int {
    kCCLanguageEnglish = 0,
    kCCLanguageChinese = 1,
    kCCLanguageFrench = 2,
    kCCLanguageItalian = 3,
    kCCLanguageGerman = 4,
    kCCLanguageSpanish = 5,
    kCCLanguageRussian = 6,
    kCCLanguageKorean = 7,
    kCCLanguageJapanese = 8,
    kCCLanguageHungarian = 9,
    kCCLanguagePortuguese = 10,
    kCCLanguageArabic = 11,
    kCCLanguagePolish = 12,
};

enum CCDevicePlatform : int {
    kCCPlatformIphone = 4,
    kCCPlatformIpad = 5,
};

class CCApplication : public CCApplicationProtocol {
public:
    CCApplication();
    ~CCApplication() override;

    // Calls onLaunch and, when it returns true, starts the main loop. Always 0.
    int run();
    // Forwards to the display-link caller (the director's only road to the display link).
    void setAnimationInterval(double seconds) override;
    // The user's first preferred language: the first entry of LANGUAGE, else LC_ALL,
    // LC_MESSAGES or LANG; English when none is set or the language is not one of the list.
    virtual CCDeviceLanguage currentLanguage();
    // A pad when the GL view's frame has a side of 1024 or 2048 pixels (the sizes of the
    // tablet screens), else a phone.
    virtual CCDevicePlatform targetPlatform();

    // The registered application object, or null (also when it is not a CCApplication).
    static CCApplication* instance();

    // Maps a locale identifier ("pl_PL.UTF-8", "zh", "en-GB") to a device language.
    static CCDeviceLanguage languageFromLocale(const std::string& locale);
};

} // namespace engine
