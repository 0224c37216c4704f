"""Finds the contributing modules of a package: every module in it, in name order."""
import importlib
import pkgutil


def modules(package_name):
    package = importlib.import_module(package_name)
    found = []
    for info in sorted(pkgutil.iter_modules(package.__path__), key=lambda i: i.name):
        if info.name.startswith("_"):
            continue
        found.append(importlib.import_module(f"{package_name}.{info.name}"))
    return found
