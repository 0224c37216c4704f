"""Texts of the detective's mirror and of the profile creation popup."""


def strings(registry):
    add = lambda key, en, zh=None: registry.add(key, en, zh=zh, origin=__name__)
    add("MM_CREATE_PROFILE", "New detective")
    add("MM_ENTER_NAME", "Enter your name")
    add("DEFAULT_NAME_M", "John Doe")
    add("DEFAULT_NAME_F", "Jane Doe")
    add("MM_MALE", "Man")
    add("MM_FEMALE", "Woman")
    add("MM_START", "Start")
    add("P_SHORTNAME_HEADER", "Name too short")
    add("P_SHORTNAME_T", "Your detective needs a name.")
