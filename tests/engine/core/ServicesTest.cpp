// Notification centre, script hooks, and the GL configuration read from a real headless context.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include "support/HeadlessGL.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCAutoreleasePoolStack.h"
#include "engine/core/CCConfiguration.h"
#include "engine/core/CCNotificationCenter.h"
#include "engine/core/CCNotificationObserver.h"
#include "engine/core/CCScriptHooks.h"

using namespace engine;

namespace {

// The handler is empty because these tests look only at what is registered and post nothing.
class Listener : public CCObject {
public:
    void onEvent(CCObject*) {}
};

class ServicesTest : public ::testing::Test {
protected:
    // Both singletons live for the whole process, so without the purge one test's observers or
    // changed limits would show up in the next.
    void TearDown() override
    {
        CCNotificationCenter::purge();
        CCConfiguration::purge();
        CCAutoreleasePoolStack::destroyInstance();
    }
};

TEST_F(ServicesTest, ObserversAreUniquePerTargetAndName)
{
    // The listeners can live on the stack because the centre takes no reference to them, which the
    // retain count further down checks.
    Listener a, b;
    CCNotificationCenter* centre = CCNotificationCenter::instance();
    const CCMenuCallback callback = cc_menu_selector(Listener::onEvent);
    centre->addObserver(&a, callback, "event_come_to_foreground", nullptr);
    // The same target and name again adds nothing. A different name or a different target does, as
    // the next two calls show, and index 2 relies on observers being kept in the order they were
    // added.
    centre->addObserver(&a, callback, "event_come_to_foreground", nullptr);
    EXPECT_EQ(centre->getObservers()->count(), 1u);
    centre->addObserver(&a, callback, "other", nullptr);
    centre->addObserver(&b, callback, "event_come_to_foreground", &a);
    ASSERT_EQ(centre->getObservers()->count(), 3u);
    auto* third = static_cast<CCNotificationObserver*>(centre->getObservers()->objectAtIndex(2));
    EXPECT_EQ(third->getTarget(), &b);
    EXPECT_EQ(third->getObject(), &a);
    EXPECT_STREQ(third->getName(), "event_come_to_foreground");
    EXPECT_TRUE(third->getCallback() == callback);
    EXPECT_EQ(a.retainCount(), 1u); // targets and objects are not retained

    // Both target and name must match for a removal, so an unknown name leaves all three in place.
    centre->removeObserver(&b, "never_registered");
    EXPECT_EQ(centre->getObservers()->count(), 3u);
    // Takes only the entry of this target. b keeps its observer under the same name, and a keeps
    // "other", so two are left.
    centre->removeObserver(&a, "event_come_to_foreground");
    EXPECT_EQ(centre->getObservers()->count(), 2u);
    EXPECT_FALSE(centre->observerExists(&a, "event_come_to_foreground"));
    EXPECT_TRUE(centre->observerExists(&a, "other"));
}

TEST_F(ServicesTest, PurgedCentreStartsEmpty)
{
    Listener a;
    // Without this entry the count of 0 after the purge would prove nothing.
    CCNotificationCenter::instance()->addObserver(&a, cc_menu_selector(Listener::onEvent), "x", nullptr);
    CCNotificationCenter::purge();
    EXPECT_EQ(CCNotificationCenter::instance()->getObservers()->count(), 0u);
}

TEST_F(ServicesTest, ScriptHooksAreInert)
{
    EXPECT_EQ(CCScriptHookRegistry::instance()->getScriptEngine(), nullptr);
    CCScriptHandlerEntry* first = CCScriptHandlerEntry::create(5);
    CCTouchScriptHandlerEntry* second = CCTouchScriptHandlerEntry::create(6, true, -3, false);
    // Only the difference is checked, so the test depends on no absolute id. It does need the two
    // entries to be created one straight after the other.
    EXPECT_EQ(second->getEntryId(), first->getEntryId() + 1);
    EXPECT_EQ(second->getPriority(), -3);
    EXPECT_TRUE(second->isMultiTouch());
}

TEST_F(ServicesTest, ConfigurationReadsRealLimitsAndLeavesNoGLError)
{
    // The context has to exist before the first instance() call, since that is when the
    // configuration queries GL.
    det::test::GLContext context;
    ASSERT_TRUE(context.ok());
    // glGetError hands back and clears one recorded error per call, so it is repeated until none
    // is left. The check after instance() then sees only errors raised by the configuration
    // itself.
    while (glGetError() != GL_NO_ERROR) {
    }
    CCConfiguration* configuration = CCConfiguration::instance();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    GLint maxTexture = 0, maxUnits = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &maxUnits);
    // The lower bound matters beside the equality check: if both queries had failed, 0 would equal
    // 0 and the comparison alone would pass.
    EXPECT_GE(configuration->getMaxTextureSize(), 2048);
    EXPECT_EQ(configuration->getMaxTextureSize(), maxTexture);
    EXPECT_EQ(configuration->getMaxTextureUnits(), maxUnits);
    EXPECT_EQ(configuration->getMaxSamples(), 0);
    EXPECT_TRUE(configuration->supportsNPOT());

    const char* glText = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // Stops here on null, because building a std::string from a null pointer is undefined.
    ASSERT_NE(glText, nullptr);
    EXPECT_EQ(configuration->getExtensions(), glText);
    EXPECT_NE(configuration->getExtensions().c_str(), glText); // our own copy
    // Searches without a prefix, so GL_OES_vertex_array_object matches and so would another
    // vendor's form of the name. The discard check below uses the full name.
    EXPECT_EQ(configuration->supportsVertexArrayObjects(),
              std::string(glText).find("vertex_array_object") != std::string::npos);
    EXPECT_EQ(configuration->supportsDiscardFramebuffer(),
              std::string(glText).find("GL_EXT_discard_framebuffer") != std::string::npos);
    // Mesa names neither of these.
    EXPECT_FALSE(configuration->supportsPVRTC());
    EXPECT_FALSE(configuration->supportsBGRA8888());
    EXPECT_EQ(CCConfiguration::instance(), configuration);
}

TEST_F(ServicesTest, PurgeMakesTheNextInstanceAskGLAgain)
{
    det::test::GLContext context;
    ASSERT_TRUE(context.ok());
    CCConfiguration* first = CCConfiguration::instance();
    // Plants values that the context would not report: 16 is far below the 2048 expected from GL.
    // Reading it back through instance() shows that the change sits in the shared object.
    first->setMaxTextureSize(16);
    first->setSupportsPVRTC(true);
    EXPECT_EQ(CCConfiguration::instance()->getMaxTextureSize(), 16);
    CCConfiguration::purge();
    // first is no longer valid after the purge. The values are compared and not the two pointers,
    // since a new object may be given the same address as the old one.
    CCConfiguration* second = CCConfiguration::instance();
    EXPECT_GE(second->getMaxTextureSize(), 2048);
    EXPECT_FALSE(second->supportsPVRTC());
}

} // namespace
