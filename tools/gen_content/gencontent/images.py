"""Deterministic PNG bytes: no metadata, no timestamps, fixed compression."""
import io


def png_bytes(image):
    buffer = io.BytesIO()
    image.save(buffer, format="PNG", optimize=False, compress_level=9)
    return buffer.getvalue()
