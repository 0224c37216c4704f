"""Dialogue scripts of the cases (Dialogues/case_NNN.csv), the default script and the newspaper script.
Rows: key, kind, voice, speaker, -, -, then a male and a female text for each language (EN, DE, PL, ZH)."""
from ..sheets.cases import CASES, dialogue_file
from ..strings import translate

HEADER = "key|kind|voice|speaker|unused|unused|EN|EN_F|DE|DE_F|PL|PL_F|ZH|ZH_F"
CLIENT = 12
DETECTIVE = 0
POLICE = 10
CRIMINAL = 11
BOSS = 222
STEP_NAMES = {0: "Puzzle", 1: "City", 2: "Suspects", 3: "Search"}


# case: (client, teaser, intro) of its case file; the teaser's female form speaks to a woman detective. An intro
# stays on one line of the file, clear of the play button's plate.
CASE_FILES = {
    2: ("Mrs. Elm", "Someone broke into my flat.", "My flat was ransacked last night."),
    3: ("The museum", "A jewel is missing.", "One of seven visitors took our jewel."),
    4: ("Mr. Finch", "My van is gone.", "Follow my van's trail across town."),
    5: ("The museum", "A ledger is hidden here.", "The thieves hid a ledger in the museum."),
    6: ("The museum", "The vault is empty!", "Thieves emptied our vault overnight."),
    10: ("The harbour master", "The fire was no accident.", "Someone set the docks on fire."),
    11: ("The shopkeepers", "A gang rules our streets.", "Rid the factory streets of the gang."),
    47: ("The museum", "Something is ticking.", "Find the bomb and cut the right wire."),
    48: ("The night watchman", "I saw a man in a hat.", "Pick the man in the hat out of five."),
    60: ("The park rangers", "Pickpockets in the park.", "Catch the pickpockets in the park."),
    61: ("A dog owner", "My poodle is lost.", "My prize poodle ran off in town."),
    62: ("The factory", "The pay chest is gone.", "One of five workers took the pay."),
    63: ("The museum", "A painting vanished.", "A painting left a locked room."),
    66: ("Inspector Hale", "A warehouse full of loot.", "Get past the safes and the alarms."),
    78: ("The park rangers", "Vandals in the park.", "Vandals keep striking in the park."),
    79: ("A neighbour", "I have a tip for you.", "A tip reopens a cold case."),
    90: ("Coming soon", "A new case is on its way.", "A new mystery is on its way."),
    92: ("The courier office", "Our courier is missing.", "Find our courier and his parcel."),
    147: ("Inspector Hale", "A secret buyer.", "Who buys the stolen art?"),
    150: ("The city bank", "A forged cheque.", "Find who forged the cheque."),
    217: ("Inspector Hale", "The boss is cornered.", "Make the charges against the boss stick."),
    218: ("Mrs. Elm", "He says he was home.", "Check the young man's alibi."),
    219: ("Mrs. Elm", "She says she was home.", "Check the young woman's alibi."),
    220: ("A stranger", "A letter for you.", "A letter waits on a park bench."),
}
BOSS_LINES = ["So you found me, detective.", "You think you know it all?", "A lucky guess. Try the next one.",
              "Fine. You got me."]
BOSS_FAILS = ["Wrong! Try again.", "Ha! Not even close.", "You will never pin this on me."]
NEWSPAPER_BUTTONS = {60: "Catch the pickpockets", 61: "Find the poodle", 62: "Find the thief",
                     63: "Find the painting"}


def line(key, kind, speaker, text, female=""):
    male = translate(text)
    fem = translate(female) if female else {lang: "" for lang in male}
    cells = [key, kind, "0", str(speaker), "-", "-"]
    for lang in ("EN", "DE", "PL", "ZH"):
        cells += [male[lang], fem[lang]]
    return "|".join(cells)


def script(lines):
    return HEADER + "\n" + "\n".join(lines) + "\n"


def case_script(case):
    cid = case["id"]
    client, teaser, intro = CASE_FILES[cid]
    lines = [
        line("FileClientName", "txt", CLIENT, client),
        line("FileCaseTeaser", "txt", CLIENT, teaser, teaser[:-1] + ", detective" + teaser[-1]),
        line("FileCaseIntro", "txt", CLIENT, intro),
    ]
    if cid == 6:
        lines += [
            line("CaseStart", "dlg", DETECTIVE, "Another day at the office.", "Another day at the office, again."),
            line("CaseStart", "dlg", CLIENT, "Detective, I need your help!"),
            line("CaseStart", "mlg", DETECTIVE, "Let me think about this."),
            line("CaseStart", "tel", POLICE, "Police here. We heard about your case."),
            line("DemoAfterStart", "dlg", POLICE, "Good luck with the demo."),
        ]
    else:
        lines.append(line("CaseStart", "dlg", CLIENT, "Detective, I need your help!"))
    lines += [
        line("CaseSuccess", "dlg", POLICE, "Case closed. Well done."),
        line("CaseFail", "dlg", CRIMINAL, "You will never catch me!"),
        line("CaseOutro", "dlg", CLIENT, "Thank you, detective."),
    ]
    for step_type in sorted({step for step, _ in case["steps"]}):
        name = STEP_NAMES[step_type]
        lines += [
            line(f"{name}Intro", "dlg", CLIENT, f"{name}: here is what we know."),
            line(f"{name}Start", "mlg", DETECTIVE, f"{name}: let us start."),
            line(f"{name}Success", "dlg", POLICE, f"{name}: well done."),
            line(f"{name}Fail", "dlg", CRIMINAL, f"{name}: too slow."),
        ]
        if step_type == 1:
            lines += [line("CityGoal", "txt", DETECTIVE, "Find the hideout."),
                      line("CityObjective", "txt", DETECTIVE, "Search the blocks of the city.")]
        elif step_type == 2:
            lines.append(line("SuspectsObjective", "txt", DETECTIVE, "Find the culprit among the suspects."))
        elif step_type == 3:
            lines.append(line("SearchObjective", "txt", DETECTIVE, "Find the evidence before time runs out."))
    if cid == 217:
        lines += [line(f"BossDialog{n}", "dlg", BOSS, text) for n, text in enumerate(BOSS_LINES, 1)]
        lines += [line(f"BossFail{n}", "dlg", BOSS, text) for n, text in enumerate(BOSS_FAILS, 1)]
    return script(lines)


def files(context):
    out = {dialogue_file(case["id"]): case_script(case) for case in CASES}
    out["Dialogues/dialog_default.csv"] = script([
        line("GameStart", "dlg", POLICE, "Welcome to the office, detective."),
        line("Office3", "dlg", CLIENT, "Are you free for another case?"),
        line("Phone", "tel", POLICE, "The phone is ringing."),
    ])
    newspaper = [line(f"{cid}_BUTTON", "txt", DETECTIVE, text) for cid, text in sorted(NEWSPAPER_BUTTONS.items())]
    newspaper.append(line("61_OBJECTIVE", "txt", DETECTIVE, "Find the place in the city."))
    out["Dialogues/dialog_newspaper.csv"] = script(newspaper)
    return out
