"""Demo content generator: worksheets, strings and files contributed by the modules of its packages."""
