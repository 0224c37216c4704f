/*
 * Asks the player to settle a store payment through a layer with three buttons over the running
 * scene. install hands the store a callback that opens the prompt, and the pressed button's
 * outcome travels through choose to the answer function. The prompt owns that function and calls
 * it at most once; if the prompt cannot be shown, the answer is Fail straight away.
 */
#include "platform/StorePaymentPrompt.h"

#include "engine/core/CCDirector.h"
#include "engine/core/CCMenu.h"
#include "engine/core/CCMenuItem.h"
#include "engine/core/CCScene.h"
#include "engine/render/CCLabelTTF.h"

#include <cstdio>

using namespace engine;

namespace {

const char* kFont = "Helvetica";

CCMenuItem* button(const char* text, CCObject* target, CCMenuCallback callback)
{
    CCLabelTTF* label = CCLabelTTF::create(text, kFont, 32);
    // A label that cannot be made gives no button, and the caller leaves that choice out.
    return label ? CCMenuItemLabel::create(label, target, callback) : nullptr;
}

} // namespace

void StorePaymentPrompt::install()
{
    host::store::Store::setPaymentPrompt(
        [](const host::store::Product& product, std::function<void(host::store::PaymentOutcome)> answer) {
            // The currency is read when the prompt opens, not when it is installed.
            show(product, host::store::Store::standard().currency(), std::move(answer));
        });
}

void StorePaymentPrompt::show(const host::store::Product& product, const std::string& currency, Answer answer)
{
    CCScene* scene = CCDirector::instance()->getRunningScene();
    auto* prompt = new StorePaymentPrompt(std::move(answer));
    // With no scene or a failed layer nobody could press a button, so the payment is answered here
    // instead of being left open.
    if (!scene || !prompt->initWithColor(CCColorRGBA8{20, 20, 30, 230})) {
        // The answer is moved out first, because deleting the prompt destroys its member.
        Answer fail = std::move(prompt->answer_);
        delete prompt;
        fail(host::store::PaymentOutcome::Fail);
        return;
    }
    // The scene's addChild below keeps the prompt alive once the pool releases this reference.
    prompt->autorelease();
    const CCSize2D win = CCDirector::instance()->getWinSize();
    char price[96];
    std::snprintf(price, sizeof price, "%s%.2f", currency.c_str(), product.price);
    const std::string caption = product.title + "  " + price;
    if (CCLabelTTF* title = CCLabelTTF::create(caption.c_str(), kFont, 32)) {
        title->setPosition(CCPoint2D(win.width / 2, win.height * 0.62f));
        prompt->addChild(title);
    }
    CCMenu* menu = CCMenu::create();
    if (menu) {
        // With the menu at the origin, the buttons' positions are plain window coordinates.
        menu->setPosition(CCPoint2D(0, 0));
        // The menu has its own priority because the prompt claims every touch it is asked about;
        // the buttons must be asked first.
        menu->setTouchPriority(kButtonsTouchPriority);
        const struct {
            const char* text;
            CCMenuCallback callback;
            float x;
        } choices[] = {{"Pay", static_cast<CCMenuCallback>(&StorePaymentPrompt::onPay), 0.3f},
                       {"Cancel", static_cast<CCMenuCallback>(&StorePaymentPrompt::onCancel), 0.5f},
                       {"Fail", static_cast<CCMenuCallback>(&StorePaymentPrompt::onFail), 0.7f}};
        for (const auto& choice : choices) {
            if (CCMenuItem* item = button(choice.text, prompt, choice.callback)) {
                // The buttons stand in one row at 30, 50 and 70 percent of the width: at 960 wide,
                // 288, 480 and 672.
                item->setPosition(CCPoint2D(win.width * choice.x, win.height * 0.4f));
                menu->addChild(item);
            }
        }
        prompt->addChild(menu);
    }
    prompt->setTouchMode(kCCTouchesOneByOne);
    prompt->setTouchPriority(kTouchPriority);
    prompt->setTouchEnabled(true);
    scene->addChild(prompt, kZOrder, kTag);
}

bool StorePaymentPrompt::touchBegan(CCTouch*, CCEvent*)
{
    // Claims the touches the buttons did not take, so nothing behind the prompt reacts.
    return true;
}

void StorePaymentPrompt::choose(host::store::PaymentOutcome outcome)
{
    // A second press finds no answer and does nothing, so a payment is settled once.
    if (!answer_)
        return;
    Answer answer = std::move(answer_);
    // Set to null explicitly, since a moved-from std::function is not guaranteed to be empty.
    answer_ = nullptr;
    // Removal may drop the last reference, so the prompt holds itself until the end. It leaves the
    // scene before the answer runs, so the answer may open another prompt.
    retain();
    removeFromParent(true);
    answer(outcome);
    release();
}

void StorePaymentPrompt::onPay(CCObject*)
{
    choose(host::store::PaymentOutcome::Pay);
}

void StorePaymentPrompt::onCancel(CCObject*)
{
    choose(host::store::PaymentOutcome::Cancel);
}

void StorePaymentPrompt::onFail(CCObject*)
{
    choose(host::store::PaymentOutcome::Fail);
}
