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
    lines = [
        line("FileClientName", "txt", CLIENT, f"Client of case {cid}"),
        line("FileCaseTeaser", "txt", CLIENT, f"Something happened in case {cid}. Find out who did it.",
             f"Something happened in case {cid}. Find out who did it, detective."),
        line("FileCaseIntro", "txt", CLIENT, f"The story of case {cid} begins."),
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
        lines += [line(f"BossDialog{n}", "dlg", BOSS, f"Boss, part {n}.") for n in range(1, 5)]
        lines += [line(f"BossFail{n}", "dlg", BOSS, f"Wrong answer, part {n}.") for n in range(1, 4)]
    return script(lines)


def files(context):
    out = {dialogue_file(case["id"]): case_script(case) for case in CASES}
    out["Dialogues/dialog_default.csv"] = script([
        line("GameStart", "dlg", POLICE, "Welcome to the office, detective."),
        line("Office3", "dlg", CLIENT, "Are you free for another case?"),
        line("Phone", "tel", POLICE, "The phone is ringing."),
    ])
    newspaper = [line(f"{cid}_BUTTON", "txt", DETECTIVE, f"Newspaper case {cid}") for cid in (60, 61, 62, 63)]
    newspaper.append(line("61_OBJECTIVE", "txt", DETECTIVE, "Find the place in the city."))
    out["Dialogues/dialog_newspaper.csv"] = script(newspaper)
    return out
