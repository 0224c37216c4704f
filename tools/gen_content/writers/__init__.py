"""Small writers of the bundle's binary formats, used by the content modules (see sam.py)."""
