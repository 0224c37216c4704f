"""Keys the front end names: the main menu and its options popup, the iCloud transfer, the intro, the credits
and the update notes. The people in the credits and the support address are made up for the demo."""


def strings(registry):
    add = lambda key, text: registry.add(key, text, origin=__name__)
    add("MM_OPTIONS", "Options")
    add("UPDATE_POPUP_H", "What is new")
    # The options popup.
    add("MM_CREDITS", "Credits")
    add("BT_PRIVACY_SETTINGS", "Privacy settings")
    add("BT_NOTIFICATIONS", "Notifications")
    add("MM_ICLOUD_SYNC", "iCloud sync")
    add("MM_ICLOUD", "iCloud")
    add("MM_EULA", "By playing you accept the user agreement and the privacy policy of Quillmere.")
    add("BT_USER_AGREEMENT", "User agreement")
    add("BT_PRIVACY", "Privacy policy")
    add("LANG_ENG", "English")
    registry.add("LANG_DE", "German", de="Deutsch", origin=__name__)
    registry.add("LANG_POL", "Polish", pl="Polski", origin=__name__)
    registry.add("LANG_ZH_CN", "Chinese", zh="中文", origin=__name__)
    add("MM_NOTIF_FURNITURE_DELIVERY", "Furniture deliveries")
    add("MM_NOTIF_CANDIES", "Candies")
    add("MM_NOTIF_NEWSPAPERS", "Newspapers")
    # Longer than 300 points: the row wraps it.
    add("MM_NOTIF_GENERAL", "Daily reminders to come back to the office and look at the new cases")
    # The iCloud page and its messages.
    add("MM_ICLOUD_WARNING", "A transfer replaces the other copy of your game.")
    add("MM_ICLOUD_INST", "Hold a button for two seconds to start.")
    add("MM_DOWNLOAD_SAVE", "Download save")
    add("MM_UPLOAD_SAVE", "Upload save")
    for key, header, body in [
        ("IC_UPLOAD_SUCCESS", "Uploaded", "Your game is now stored in iCloud."),
        ("IC_DOWNLOAD_SUCCESS", "Downloaded", "Your game was loaded from iCloud."),
        ("IC_NO_SAVE_AVAILABLE", "No save", "There is no game stored in iCloud."),
        ("IC_UPDATE_APPLICATION", "Update needed", "The game in iCloud needs a newer version of this app."),
        ("IC_CANNOT_CONNECT", "Cannot connect", "iCloud could not be reached. Try again later."),
        ("IC_UPLOAD_FAILED", "Upload failed", "Your game could not be stored in iCloud."),
        ("IC_DOWNLOAD_FAILED", "Download failed", "The game in iCloud could not be opened."),
        ("IC_WAITING", "Please wait", "Talking to iCloud..."),
    ]:
        add(key + "_H", header)
        add(key + "_BODY", body)
    # The intro.
    add("I_SKIP", "Skip")
    add("INTRO_1", "Quillmere, a city of fog and quiet secrets. Someone has to keep its streets honest.")
    add("INTRO_2", "The old agency on Lantern Row stood empty for years, until a letter arrived with a key.")
    add("INTRO_3", "Now the office is yours, detective. The first case is already waiting on the desk.")
    # The credits.
    add("TAP_GO_BACK", "Tap to go back")
    for key, heading, names in [
        ("STUDIO_LEAD", "Studio lead", ["Ada Lumen"]),
        ("LEAD_GAME_DESIGNER", "Lead game designer", ["Borys Kettle"]),
        ("GAME_DESIGNER", "Game designer", ["Clara Wick"]),
        ("LEAD_GAME_PROGRAMMER", "Lead game programmer", ["Dorian Pell"]),
        ("GAME_PROGRAMMER", "Game programmers", ["Edda Morrow", "Felix Strand"]),
        ("ART_DIRECTOR", "Art director", ["Greta Vale"]),
        ("ART", "Art", ["Hugo Penn"]),
        ("ADDITIONAL_ART", "Additional art", ["Iris Calder", "Jonas Reed"]),
        ("QA", "Quality assurance", ["Kira Holt"]),
        ("TRANSLATION", "Translation", ["Lena Marsh"]),
        ("PRODUCER13", "Executive producer", ["Milo Frost"]),
        ("SOUND", "Sound", ["Nora Quill"]),
        ("PRODUCER", "Producer", ["Oskar Lind"]),
        ("BABIES", "Born during production", ["Pia Lumen", "Quentin Pell"]),
    ]:
        add("CR_" + key, heading)
        if len(names) == 1:
            add("CR_NAME_" + key, names[0])
        else:
            for n, name in enumerate(names, 1):
                add("CR_NAME_%s_%d" % (key, n), name)
    add("CR_SPECIAL_THANKS", "Special thanks")
    thanks = ["Rosa Fenn", "Silas Gray", "Tilda Brook", "Umar Hale", "Vera Stone", "Wim Archer", "Xenia Lark",
              "Yuri Dale", "Zora Finch", "Anton Moss", "Bella Crane", "Cyril Ash", "Dora Flint", "Emil Rook",
              "Fiona Wren", "Gideon Hart", "Hanna Birch", "Ivo Thorn"]
    for n, name in enumerate(thanks, 1):
        add("CR_SPECIAL_THANKS_%d" % n, name)
    add("CR_SUPPORT", "Support")
    add("CR_SUPPORT_MAIL", "help@quillmere.example")
    # The update notes.
    add("UPDATE_POPUP_T1", "The office has a fresh coat of paint!")
    add("UPDATE_POPUP_T2", "- Newspapers now bring new cases while you are away.")
    add("UPDATE_POPUP_T3", "- Furniture deliveries can be sped up with candy.")
    add("UPDATE_POPUP_T4", "- The options let you choose which notices you receive.")
    add("UPDATE_POPUP_T5", "- Your game can be copied to iCloud and back.")
    add("UPDATE_POPUP_T6", "Here is a candy to welcome you back!")
