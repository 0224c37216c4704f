"""Keys the front end names: the main menu's options button and the update notes' title."""


def strings(registry):
    registry.add("MM_OPTIONS", "Options", origin=__name__)
    registry.add("UPDATE_POPUP_H", "What is new", origin=__name__)
