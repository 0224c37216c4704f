"""The skills screen's texts: the reset button and its popup, the use line and the level need."""


def strings(registry):
    for key, english in (
        ("RESET_BUTTON", "Reset"),
        ("RESET_POPUP_H", "Reset skills?"),
        ("RESET_POPUP_T", "Every skill you bought is given back: its stars and candies return to you."),
        ("SKILL_PASSIVE", "Always active"),
        ("SKILL_USES", "Free uses: "),
        ("SKILL_COST", "Cost per use:"),
        ("SKILL_REQ_LVL", "Needs level "),
    ):
        if key not in registry:
            registry.add(key, english, origin=__name__)
