/*
 * Starts the main loop and answers questions about the device for the game. run() links the
 * display-link caller only if the launch hook agrees. The language comes from the environment and
 * is reduced to a code looked up in a fixed table, with English as the fallback; the platform is
 * judged from the GL view's frame size.
 */
#include "engine/platform/CCApplication.h"

#include <cstdlib>

#include "engine/core/CCDirector.h"
#include "engine/core/CCEGLViewProtocol.h"
#include "engine/platform/CCDirectorCaller.h"

namespace engine {

CCApplication::CCApplication() = default;
CCApplication::~CCApplication() = default;

CCApplication* CCApplication::instance() {
    return dynamic_cast<CCApplication*>(CCApplicationProtocol::instance());
}

int CCApplication::run() {
    if (onLaunch()) CCDirectorCaller::sharedDirectorCaller()->startMainLoop();
    return 0;
}

void CCApplication::setAnimationInterval(double seconds) {
    CCDirectorCaller::sharedDirectorCaller()->setAnimationInterval(seconds);
}

CCDeviceLanguage CCApplication::languageFromLocale(const std::string& locale) {
    // The language code: everything before the region, script, encoding or modifier.
    const std::string code = locale.substr(0, locale.find_first_of("_-.@"));
    struct Entry {
        const char* code;
        CCDeviceLanguage language;
    };
    static const Entry table[] = {
        {"zh", kCCLanguageChinese},   {"en", kCCLanguageEnglish},    {"fr", kCCLanguageFrench},
        {"it", kCCLanguageItalian},   {"de", kCCLanguageGerman},     {"es", kCCLanguageSpanish},
        {"ru", kCCLanguageRussian},   {"ko", kCCLanguageKorean},     {"ja", kCCLanguageJapanese},
        {"hu", kCCLanguageHungarian}, {"pt", kCCLanguagePortuguese}, {"ar", kCCLanguageArabic},
        {"pl", kCCLanguagePolish},
    };
    // The match is exact and case-sensitive: "pt_BR.UTF-8" is cut to "pt" and found, while "C"
    // matches nothing and falls through to English.
    for (const Entry& e : table)
        if (code == e.code) return e.language;
    return kCCLanguageEnglish;
}

CCDeviceLanguage CCApplication::currentLanguage() {
    // LANGUAGE is the user's ordered list of preferred languages, like the system's own list.
    if (const char* list = std::getenv("LANGUAGE"); list && *list) {
        const std::string first = std::string(list).substr(0, std::string(list).find(':'));
        // "pl:en" gives "pl". A list that starts with a colon has an empty first entry and moves
        // on to the locale variables instead of the second entry.
        if (!first.empty()) return languageFromLocale(first);
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return languageFromLocale(v);
    return kCCLanguageEnglish;
}

CCDevicePlatform CCApplication::targetPlatform() {
    // Without a director or GL view there is no frame to measure, and the answer is a pad.
    if (!CCDirector::hasInstance() || !CCDirector::instance()->getGLView()) return kCCPlatformIpad;
    const CCSize2D frame = CCDirector::instance()->getGLView()->frameSize();
    for (float side : {frame.width, frame.height})
        if (side == 1024.0f || side == 2048.0f) return kCCPlatformIpad;
    return kCCPlatformIphone;
}

} // namespace engine
