"""Worksheets of "configs.xml".

Each module of this package (other than those starting with "_") defines `sheets()` returning a list of
`gencontent.model.Sheet`. A worksheet is defined by exactly one module; the header-only placeholders of
`_placeholders.py` stand in for every worksheet no module defines yet. The workbook lists the worksheets in
WORKSHEET_ORDER (the loaders' reading order); a name outside it is an error, so a new worksheet enters the
content plan and this list first.
"""
from .. import plugins
from . import _placeholders

WORKSHEET_ORDER = (
    # loadGameDefinitions
    "case_type_def", "case_def", "puzzle_def", "puzzle", "map", "npc_def", "suspects", "furniture_def",
    "items_def", "clues", "abilities", "skills_table", "news_case_resources", "var_data", "daily_bonus", "tasks",
    # sound table, tutorial
    "sounds_definitions", "tutorial",
    # ProfileManager::loadDefinitions
    "achievements_def", "office_categories", "office_def", "det_configurator_cat", "det_configurator",
    "shop_categories", "shop_subgroups", "paints_def", "inapps_def", "action_conditions_def",
    "newspaper_spawns_def", "levels", "slots_rewards_def", "newspaper_articles_def", "det_colors", "boss_decisions",
)


def collect():
    """Every worksheet in workbook order; raises on a duplicated or unknown name."""
    defined = {}
    for module in plugins.modules(__name__):
        for sheet in module.sheets():
            if sheet.name not in WORKSHEET_ORDER:
                raise ValueError(f"worksheet {sheet.name!r} from {module.__name__} is not in WORKSHEET_ORDER "
                                 "(gencontent/sheets/__init__.py)")
            if sheet.name in defined:
                raise ValueError(f"worksheet {sheet.name!r} is defined by both {defined[sheet.name][0]} "
                                 f"and {module.__name__}")
            defined[sheet.name] = (module.__name__, sheet)
    for sheet in _placeholders.sheets():
        defined.setdefault(sheet.name, ("placeholder", sheet))
    missing = [name for name in WORKSHEET_ORDER if name not in defined]
    if missing:
        raise ValueError(f"no definition for worksheets {missing}")
    return [defined[name][1] for name in WORKSHEET_ORDER]
