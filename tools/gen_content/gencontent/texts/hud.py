"""Keys the minigame HUD names: tab titles, resource headings, the bomb notice, the ability rows' texts and the
waiting row's alternative description of every ability."""
from ..sheets.abilities import ABILITIES


def strings(registry):
    for key, english in (("TAB_SKILLS", "Skills"), ("TAB_TOOLS", "Tools"), ("TAB_HINTS", "Hints"),
                         ("MM_CLUES", "Clues"), ("MM_EVIDENCE", "Evidence"),
                         ("A_FINALSPEECH_BOMB", "Defuse the bomb first!"), ("S_FREE", "Free"),
                         ("SKILL_TIMES_LEFT", "Left:"), ("TOOL_USE_NOW", "Use now")):
        registry.add(key, english, origin=__name__)
    for aid in sorted(ABILITIES):
        registry.add(f"ABILITY_{aid}_DESC_ALT", "Pick a target, or tap here to cancel", origin=__name__)
