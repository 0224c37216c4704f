"""String-table texts named by code.

Each module of this package (other than those starting with "_") defines `strings(registry)` and adds its keys
with `registry.add(key, english, de=None, pl=None, zh=None, origin=__name__)`; unspecified languages get the
demo's stand-in translations. Keys named by workbook cells (`Sheet.key_columns`) are added automatically.
"""
