"""Content checks run by --check after the comparison.

Each module of this package (other than those starting with "_") defines `check(context, outputs)` returning a
list of error texts; `outputs` maps relative paths to the generated content.
"""
