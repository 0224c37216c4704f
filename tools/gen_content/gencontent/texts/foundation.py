"""Keys the game foundation names: launch reminders, profile and case-file fallbacks, the main menu buttons."""


def strings(registry):
    add = lambda key, en: registry.add(key, en, origin=__name__)
    add("NOTIFY_TIME_TEXT", "Your detective office misses you. A new case is waiting!")
    add("NOTIFY_TIME_BUTTON", "Play")
    add("NOTIFY_NEWS_TEXT", "A fresh newspaper has arrived at your office.")
    add("NOTIFY_NEWS_BUTTON", "Read")
    add("NOTIFY_CANDY_TEXT", "There is candy waiting in your office.")
    add("NOTIFY_CANDY_BUTTON", "Collect")
    add("NOTIFY_DELIVERY_TEXT", "Your order has been delivered.")
    add("NOTIFY_DELIVERY_BUTTON", "Open")
    add("MM_CONTINUE", "Continue")
    add("MM_NEW_GAME", "New game")
