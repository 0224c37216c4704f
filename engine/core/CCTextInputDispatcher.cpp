/*
 * Keeps the list of live text receivers and the one that currently owns the keyboard. Receivers
 * enter the list in their constructor and leave it in their destructor; attaching and detaching go
 * through the dispatcher, which asks the receivers for permission before it changes m_attached.
 * Typed text and backspaces reach the attached receiver alone, while keyboard notices go to the
 * whole list.
 */
#include "engine/core/CCTextInputDispatcher.h"

#include <algorithm>
#include <vector>

namespace engine {

CCIMEDelegate::CCIMEDelegate() { CCTextInputDispatcher::instance()->addDelegate(this); }
// The derived part is already destroyed here, so removeDelegate must not call the receiver's
// virtual methods; it only clears pointers.
CCIMEDelegate::~CCIMEDelegate() { CCTextInputDispatcher::instance()->removeDelegate(this); }
bool CCIMEDelegate::attachWithIME() { return CCTextInputDispatcher::instance()->attachDelegate(this); }
bool CCIMEDelegate::detachWithIME() { return CCTextInputDispatcher::instance()->detachDelegate(this); }
bool CCIMEDelegate::canAttachWithIME() { return false; }
void CCIMEDelegate::didAttachWithIME() {}
// While an attached receiver answers false, neither detachDelegate nor another receiver can take
// the keyboard from it; only removeDelegate empties the slot.
bool CCIMEDelegate::canDetachWithIME() { return false; }
void CCIMEDelegate::didDetachWithIME() {}
void CCIMEDelegate::insertText(const char*, int32_t) {}
void CCIMEDelegate::deleteBackward() {}
const char* CCIMEDelegate::getContentText() { return nullptr; }
void CCIMEDelegate::keyboardWillShow(CCIMEKeyboardNotificationInfo&) {}
void CCIMEDelegate::keyboardDidShow(CCIMEKeyboardNotificationInfo&) {}
void CCIMEDelegate::keyboardWillHide(CCIMEKeyboardNotificationInfo&) {}
void CCIMEDelegate::keyboardDidHide(CCIMEKeyboardNotificationInfo&) {}

CCTextInputDispatcher* CCTextInputDispatcher::instance()
{
    // Built on first use, so a receiver constructed during static initialization already finds a
    // working dispatcher.
    static CCTextInputDispatcher dispatcher;
    return &dispatcher;
}

bool CCTextInputDispatcher::isRegistered(CCIMEDelegate* delegate) const
{
    return std::find(m_delegates.begin(), m_delegates.end(), delegate) != m_delegates.end();
}

void CCTextInputDispatcher::addDelegate(CCIMEDelegate* delegate)
{
    if (!delegate || isRegistered(delegate)) return;
    m_delegates.push_front(delegate);
}

void CCTextInputDispatcher::removeDelegate(CCIMEDelegate* delegate)
{
    if (!delegate || !isRegistered(delegate)) return;
    // Keeps the rule that m_attached is either null or a registered receiver; otherwise the next
    // key press would go to a dead pointer.
    if (m_attached == delegate) m_attached = nullptr;
    m_delegates.remove(delegate);
}

bool CCTextInputDispatcher::attachDelegate(CCIMEDelegate* delegate)
{
    if (!delegate || !isRegistered(delegate)) return false;
    if (m_attached) {
        // Both sides are asked before anything changes, so a refusal by either leaves the previous
        // receiver attached. Attaching the receiver that is already attached takes this path too
        // and gives it a detach notice followed by an attach notice.
        if (!m_attached->canDetachWithIME() || !delegate->canAttachWithIME()) return false;
        CCIMEDelegate* previous = m_attached;
        // Cleared before the notice, so getAttachedDelegate returns null while the previous
        // receiver handles didDetachWithIME.
        m_attached = nullptr;
        previous->didDetachWithIME();
    } else if (!delegate->canAttachWithIME()) {
        return false;
    }
    m_attached = delegate;
    delegate->didAttachWithIME();
    return true;
}

bool CCTextInputDispatcher::detachDelegate(CCIMEDelegate* delegate)
{
    if (!delegate || delegate != m_attached) return false;
    if (!delegate->canDetachWithIME()) return false;
    m_attached = nullptr;
    delegate->didDetachWithIME();
    return true;
}

void CCTextInputDispatcher::dispatchInsertText(const char* text, int32_t length)
{
    if (!text || length <= 0) return;
    if (m_attached) m_attached->insertText(text, length);
}

void CCTextInputDispatcher::dispatchDeleteBackward()
{
    if (m_attached) m_attached->deleteBackward();
}

template <class Fn>
void CCTextInputDispatcher::notifyAll(Fn fn)
{
    // A receiver may unregister (be destroyed) from its notice; skip those that left.
    std::vector<CCIMEDelegate*> snapshot(m_delegates.begin(), m_delegates.end());
    // The stored pointer is only compared until isRegistered confirms it, so a destroyed receiver
    // is not dereferenced. Receivers that register during the round are not in the snapshot and
    // first hear the next notice.
    for (CCIMEDelegate* delegate : snapshot)
        if (isRegistered(delegate)) fn(delegate);
}

void CCTextInputDispatcher::dispatchKeyboardWillShow(CCIMEKeyboardNotificationInfo& info)
{
    // The same info object is passed by reference to each receiver in turn, so a change made by
    // one is seen by those after it.
    notifyAll([&](CCIMEDelegate* d) { d->keyboardWillShow(info); });
}

void CCTextInputDispatcher::dispatchKeyboardDidShow(CCIMEKeyboardNotificationInfo& info)
{
    notifyAll([&](CCIMEDelegate* d) { d->keyboardDidShow(info); });
}

void CCTextInputDispatcher::dispatchKeyboardWillHide(CCIMEKeyboardNotificationInfo& info)
{
    notifyAll([&](CCIMEDelegate* d) { d->keyboardWillHide(info); });
}

void CCTextInputDispatcher::dispatchKeyboardDidHide(CCIMEKeyboardNotificationInfo& info)
{
    notifyAll([&](CCIMEDelegate* d) { d->keyboardDidHide(info); });
}

} // namespace engine
