"""Bundle files other than the workbook and the string table.

Each module of this package (other than those starting with "_") defines `files(context)` returning a dict of
path relative to content/ -> bytes, str (written as UTF-8) or `gencontent.model.Generated` (made by a tool only
when missing or with --sounds; compared by name in --check). `context.strings` is the string registry (read
it, or add keys a file names), `context.sheets` the worksheets by name. Images go through
`gencontent.images.png_bytes` so that output stays deterministic.
"""
