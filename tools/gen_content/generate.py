#!/usr/bin/python3
"""Generates the demo game's bundle (content/): the definitions workbook, the string table and the files the
modules under gencontent/ contribute.

  generate.py [--out DIR] [--sounds]   write the content (default: the repository's content/)
  generate.py --check [--out DIR]      regenerate into a temporary folder and compare with DIR, then run the
                                       content checks; exits 1 on any difference or error

How to add content without editing this file: see gencontent/sheets/__init__.py (worksheets),
gencontent/texts/__init__.py (string keys), gencontent/files/__init__.py (other files) and
gencontent/checks/__init__.py (content checks).
"""
import argparse
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from gencontent import plugins, sheets as sheet_package  # noqa: E402
from gencontent.model import Generated  # noqa: E402
from gencontent.strings import StringRegistry  # noqa: E402
from gencontent.workbook import workbook_xml  # noqa: E402

REPO = os.path.dirname(os.path.dirname(HERE))


class Context:
    def __init__(self):
        self.sheet_list = sheet_package.collect()
        self.sheets = {s.name: s for s in self.sheet_list}
        self.strings = StringRegistry()


def build():
    """Everything the bundle holds, as relative path -> bytes / str / Generated."""
    context = Context()
    for module in plugins.modules("gencontent.texts"):
        module.strings(context.strings)
    for sheet in context.sheet_list:
        for row in sheet.rows:
            for column in sheet.key_columns:
                if column < len(row) and isinstance(row[column], str) and row[column] not in ("", "-1"):
                    context.strings.add_auto(row[column], origin=f"worksheet {sheet.name}")
    outputs = {}
    for module in plugins.modules("gencontent.files"):
        for path, content in module.files(context).items():
            if path in outputs:
                raise ValueError(f"{path} is written by two modules (second: {module.__name__})")
            outputs[path] = content
    for fixed in ("configs.xml", "stringdb.csv"):
        if fixed in outputs:
            raise ValueError(f"{fixed} is written by the generator itself; add worksheets or strings instead")
    outputs["configs.xml"] = workbook_xml(context.sheet_list)
    outputs["stringdb.csv"] = context.strings.csv()
    return context, outputs


def as_bytes(content):
    return content.encode("utf-8") if isinstance(content, str) else content


def write(out_dir, outputs, remake_generated):
    for path, content in sorted(outputs.items()):
        target = os.path.join(out_dir, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        if isinstance(content, Generated):
            if remake_generated or not os.path.exists(target):
                content.make(target)
            continue
        data = as_bytes(content)
        if os.path.exists(target):
            with open(target, "rb") as existing:
                if existing.read() == data:
                    continue
        with open(target, "wb") as out:
            out.write(data)


def same_png(a_path, b_path):
    from PIL import Image, ImageChops
    with Image.open(a_path) as a, Image.open(b_path) as b:
        if a.size != b.size or a.mode != b.mode:
            return False
        return ImageChops.difference(a.convert("RGBA"), b.convert("RGBA")).getbbox() is None


def compare(expected_dir, actual_dir, outputs):
    errors = []
    for path, content in sorted(outputs.items()):
        committed = os.path.join(actual_dir, path)
        if not os.path.exists(committed):
            errors.append(f"{path}: missing from {actual_dir} (run generate.py)")
            continue
        if isinstance(content, Generated):
            continue  # compared by name only
        with open(committed, "rb") as f:
            data = f.read()
        if data == as_bytes(content):
            continue
        if path.endswith(".png") and same_png(os.path.join(expected_dir, path), committed):
            continue
        errors.append(f"{path}: differs from the generator's output (run generate.py)")
    generated = set(outputs)
    for root, _, files in os.walk(actual_dir):
        for name in files:
            rel = os.path.relpath(os.path.join(root, name), actual_dir)
            if rel not in generated:
                errors.append(f"{rel}: not made by the generator (remove it or add it to a module)")
    return errors


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=os.path.join(REPO, "content"))
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--sounds", action="store_true", help="re-encode generated sounds even when present")
    args = parser.parse_args()

    try:
        context, outputs = build()
    except ValueError as error:
        print(f"generate: {error}", file=sys.stderr)
        return 1

    if not args.check:
        write(args.out, outputs, args.sounds)
        print(f"generate: wrote {len(outputs)} files to {args.out}")
        return 0

    temp = tempfile.mkdtemp(prefix="gen_content_")
    try:
        write(temp, {p: c for p, c in outputs.items() if not isinstance(c, Generated)}, False)
        errors = compare(temp, args.out, outputs)
    finally:
        shutil.rmtree(temp)
    for module in plugins.modules("gencontent.checks"):
        errors.extend(f"{module.__name__.split('.')[-1]}: {e}" for e in module.check(context, outputs))
    for error in errors:
        print(f"generate --check: {error}", file=sys.stderr)
    if errors:
        print(f"generate --check: {len(errors)} problem(s)", file=sys.stderr)
        return 1
    print(f"generate --check: {len(outputs)} files match")
    return 0


if __name__ == "__main__":
    sys.exit(main())
