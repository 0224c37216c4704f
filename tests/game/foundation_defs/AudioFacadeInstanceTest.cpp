// The facade made on first use takes its switches from the user defaults (first run: both on).
#include "engine/audio/SimpleAudioEngine.h"
#include "game/foundation/AudioManager.h"
#include "host/defaults/UserDefaults.h"
#include "platform/IOSWrapper.h"
#include "tests/support/TestFiles.h"

#include <cstdlib>
#include <gtest/gtest.h>

// Points the user defaults at a fresh file, lets IOSWrapper fill in its first-run values, switches
// sound off and then asks for the shared AudioManager. The order matters, since the facade takes
// its switches when it is made. Sound must come out off, at volume 0, with music still on.
TEST(AudioFacadeInstance, TakesTheSwitchesOfTheUserDefaults)
{
    setenv("ALSOFT_DRIVERS", "null", 0);
    det::test::TempDir data;
    host::defaults::UserDefaults::useFile(data.path() + "/userdefaults.xml");
    IOSWrapper::getInstance();
    EXPECT_TRUE(IOSWrapper::isSoundEnabled()) << "the first run switches sound on";
    IOSWrapper::setSoundEnabled(false);

    AudioManager* audio = AudioManager::getInstance();
    EXPECT_EQ(audio, AudioManager::getInstance());
    EXPECT_FALSE(audio->isSoundOn());
    EXPECT_TRUE(audio->isMusicOn());
    EXPECT_FLOAT_EQ(0.0f, engine::SimpleAudioEngine::sharedEngine()->effectsVolume());
    IOSWrapper::setSoundEnabled(true);
}
