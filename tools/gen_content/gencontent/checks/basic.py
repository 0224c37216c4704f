"""Checks every piece of content must pass: text hygiene of the workbook and the string table."""
import re



def check(context, outputs):
    errors = []
    for sheet in context.sheet_list:
        for r, row in enumerate(sheet.rows):
            for c, value in enumerate(row):
                where = f"{sheet.name} row {r + 1} column {c}"
                if isinstance(value, str):
                    if value.endswith(";") and re.fullmatch(r"[-0-9.;]+", value):
                        errors.append(f"{where}: list ends in ';' ({value!r})")
                    if "|" in value or '"' in value:
                        errors.append(f"{where}: text holds '|' or '\"' ({value!r})")
                elif value is None:
                    errors.append(f"{where}: empty cell (write -1 for none)")
    for key in context.strings.keys():
        for lang in ("EN", "DE", "PL", "ZH"):
            text = context.strings.text(key, lang)
            if "|" in text or '"' in text or "\n" in text or "\r" in text:
                errors.append(f"string {key} ({lang}): holds '|', '\"' or a line end")
        if "|" in key or '"' in key or not key:
            errors.append(f"string key {key!r} is not a plain key")
    for path, content in outputs.items():
        if isinstance(content, str) and "\r" in content:
            errors.append(f"{path}: carriage return found (line ends are LF)")
    errors.extend(check_specifiers(context))
    return errors


def format_specifiers(text):
    return re.findall(r"%(?:\d+\$)?[-+ #0]*\d*(?:\.\d+)?[a-zA-Z@%]", text)


def check_specifiers(context):
    """A key that code formats must carry the same specifiers in all four languages."""
    errors = []
    for key in context.strings.keys():
        english = format_specifiers(context.strings.text(key, "EN"))
        for lang in ("DE", "PL", "ZH"):
            if format_specifiers(context.strings.text(key, lang)) != english:
                errors.append(f"string {key} ({lang}): format specifiers differ from English {english}")
    return errors
