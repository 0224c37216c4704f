"""The string table registry and the writer of "stringdb.csv" (KEY|EN|DE|PL|ZH, LF line ends, a header row)."""
import re

LANGUAGES = ("EN", "DE", "PL", "ZH")


def readable(key):
    """English placeholder text for a key nobody wrote a text for: CASE_6_TITLE -> "Case 6 title"."""
    words = re.sub(r"[_\s]+", " ", key).strip().lower()
    return words[:1].upper() + words[1:] if words else key


def translate(en):
    """The demo's stand-in translations; format specifiers in the English text carry over to all four."""
    return {"EN": en, "DE": "[DE] " + en, "PL": "[PL] " + en + " ąęł", "ZH": "[ZH] 侦探 " + en}


class StringRegistry:
    def __init__(self):
        self._rows = {}
        self._origin = {}

    def add(self, key, en, de=None, pl=None, zh=None, origin="?"):
        """Adds a key; the other languages default to the stand-in translations of the English text.
        Adding a key twice is an error unless the texts agree."""
        texts = translate(en)
        for lang, text in (("DE", de), ("PL", pl), ("ZH", zh)):
            if text is not None:
                texts[lang] = text
        if key in self._rows and self._rows[key] != texts:
            raise ValueError(f"string key {key!r} added twice with different texts "
                             f"({self._origin[key]} and {origin})")
        self._rows[key] = texts
        self._origin[key] = origin

    def add_auto(self, key, origin="?"):
        """A key named by data (a workbook cell): a readable English text unless a module wrote one."""
        if key not in self._rows:
            self.add(key, readable(key), origin=origin)

    def __contains__(self, key):
        return key in self._rows

    def text(self, key, lang="EN"):
        return self._rows[key][lang]

    def keys(self):
        return sorted(self._rows)

    def csv(self):
        lines = ["KEY|" + "|".join(LANGUAGES)]
        for key in self.keys():
            lines.append("|".join([key] + [self._rows[key][lang] for lang in LANGUAGES]))
        return "\n".join(lines) + "\n"
