"""The loading scene's two logos (files of the bundle, not sheet frames): the publisher's and the developer's,
each a front-end placeholder with its name."""
from PIL import Image, ImageDraw, ImageFont

from ..images import png_bytes

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FRONT_END = (0x2B, 0x3A, 0x67)
BORDER = (0x1A, 0x24, 0x40)

LOGOS = {
    "ipad/Loadings/main_interface_logotype_pellmarrow.png": "PELLMARROW",
    "ipad/Loadings/main_interface_logotype_RV.png": "RV STUDIO",
}


def logo(text):
    image = Image.new("RGBA", (400, 160), FRONT_END + (255,))
    draw = ImageDraw.Draw(image)
    draw.rectangle((0, 0, 399, 159), outline=BORDER + (255,), width=2)
    font = ImageFont.truetype(FONT, 40)
    left, top, right, bottom = draw.textbbox((0, 0), text, font=font)
    draw.text(((400 - (right - left)) / 2 - left, (160 - (bottom - top)) / 2 - top), text, font=font,
              fill=(255, 255, 255, 255))
    return png_bytes(image)


def files(context):
    return {path: logo(text) for path, text in sorted(LOGOS.items())}
