"""The platform stand-ins' bundle files: the store's catalogue of the fifteen products, demo settings with no
secret in them, and the rate-the-game picture of the in-app status frame."""
import io

from ..art import roles
from ..sheets.profile_world import IN_APP_OFFERS, STORE

# Store suffix -> price in the demo currency. Candy packs are used up; the rest is kept for good.
PRICES = {
    "sweets1": 0.99, "sweets2": 1.99, "sweets3": 4.99, "sweets4": 9.99, "sweets5": 19.99, "sweets6": 49.99,
    "news": 2.99, "truck": 2.99, "promosweets1": 0.99, "promosweets2": 1.99, "promosweets3": 3.99,
    "promosweets4": 7.99, "promobundle1": 3.99, "promotruck1": 1.99, "promonews1": 1.99,
}
DURABLE = {"news", "truck", "promobundle1", "promotruck1", "promonews1"}

DEMO_SETTINGS = """# Demo values for the stand-ins: no real key or address. Use with --platform-config content/host/platform.demo.conf.
store.outcome = pay
video.app_key = 0000beef
video.available = 1
video.reward = 5
links.open = 0
links.rate_game = https://store.example.invalid/review/detective
links.crosspromo1_store = https://store.example.invalid/app/tinkerloom
links.crosspromo2_store = https://store.example.invalid/app/tinkerloom2
links.social_page = https://social.example.invalid/detective
links.impressum = https://legal.example.invalid/impressum
gamecenter.player = Detective
gamecenter.leaderboard = org.example.demo.solved
ads.mediation_key = 00000000-0000-4000-8000-000000000000
remote_config.connected = 1
remote_config.file = content/host/remote_config.json
"""

REMOTE_CONFIG = """{
  "mainmenu_crosspromo": "tl1"
}
"""


def catalogue():
    lines = ["# The store stand-in's products: id | price | consumable or durable | title.", "currency = $"]
    for kind, (_, _, suffix, _, _) in sorted(IN_APP_OFFERS.items()):
        if suffix:
            kept = "durable" if suffix in DURABLE else "consumable"
            lines.append(f"product = {STORE}{suffix} | {PRICES[suffix]:.2f} | {kept} | IAP_{kind}_NAME")
    return "\n".join(lines) + "\n"


def jpeg_bytes(image):
    buffer = io.BytesIO()
    image.convert("RGB").save(buffer, format="JPEG", quality=90, optimize=False, progressive=False)
    return buffer.getvalue()


def files(context):
    return {
        "host/store_catalogue.txt": catalogue(),
        "host/platform.demo.conf": DEMO_SETTINGS,
        "host/remote_config.json": REMOTE_CONFIG,
        "ipad/rate_our_game.jpg": jpeg_bytes(roles.picture("rate_our_game.jpg", 360, 260)),
    }
