"""The office's reward popups: the daily bonus, the unlock popups, the backpack, the advert popups and the
end-game congratulations."""


def strings(registry):
    for key, english in (
        ("D_BONUS_HEADER", "Daily bonus"),
        ("D_CONGRATULATIONS", "Welcome back, detective!"),
        ("D_REWARD", "Today's reward:"),
        ("D_PLAYEVERYDAY", "Play every day for bigger rewards!"),
        ("D_TODAY", "Today"),
        ("D_TOMORROW", "Tomorrow"),
        ("D_DAY", "Day"),
        ("P_NEWTOOL_H", "New tool"),
        ("P_NEWTOOL_T", "You have unlocked a new tool:"),
        ("CASE_UNLOCKED_H", "Bonus case"),
        ("CASE_UNLOCKED_T1", "You have unlocked a bonus case:"),
        ("CASE_UNLOCKED_T2", "Find it in the case drawer."),
        ("P_NEWPOSTER_H", "New poster"),
        ("P_NEWPOSTER_T", "A new poster for your office is waiting in the shop."),
        ("BACKPACK_NAME", "Evidence box"),
        ("MM_EVIDENCEBOX_UPGRADE", "Upgrade the evidence box to keep more kinds."),
        ("NO_ADS_H", "No videos"),
        ("NO_ADS_BODY", "There is no video to watch right now. Please try again later."),
        ("REWARDED_AD_CONFIRMATION_H", "Watch a video?"),
        ("REWARDED_AD_CONFIRMATION_T", "Watch a short video to earn candies?"),
        ("CONGRAT_H", "Congratulations!"),
        ("CONGRAT_THANK_YOU", "Thank you for playing!"),
        ("CONGRAT_1", "You have solved every case of the story. The city is safe again, thanks to you."),
        ("CONGRAT_2", "New cases come to the drawer now and then: look in again soon."),
    ):
        if key not in registry:
            registry.add(key, english, origin=__name__)
