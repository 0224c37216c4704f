"""Particle lists under ipad/Particles/ with the dot texture beside them; confetti carries its own texture."""
from PIL import Image, ImageDraw

from writers.particles import Emitter, particle_list

from ..images import png_bytes

FOLDER = "ipad/Particles/"
DOT = "particle_dot.png"

# list name -> emitter; every one in gravity mode with 20-40 particles.
EMITTERS = {
    "chalk_particle": Emitter(24, duration=0.3, colour=(0.95, 0.95, 0.9), speed=60, gravity=(0, -80)),
    "task_particle": Emitter(30, colour=(0.4, 0.9, 0.4), additive=True),
    "collect_particle": Emitter(30, colour=(1.0, 0.85, 0.3), additive=True),
    "money_topbar_particle": Emitter(24, colour=(1.0, 0.8, 0.2), speed=80, gravity=(0, -120)),
    "candy_topbar_particle": Emitter(24, colour=(1.0, 0.4, 0.7), speed=80, gravity=(0, -120)),
    "money_particle": Emitter(30, colour=(1.0, 0.8, 0.2)),
    "star_dropped": Emitter(20, colour=(1.0, 0.95, 0.4), additive=True, spin=180),
    "tray_particle": Emitter(20, duration=-1, colour=(0.9, 0.9, 1.0), speed=30, gravity=(0, 0), additive=True),
    "confetti_particle": Emitter(40, duration=1.5, life=2.0, angle=270, angle_variance=60, speed=60,
                                 gravity=(0, -60), position_variance=(300, 0), colour=(0.9, 0.3, 0.6), spin=360),
    "skill_01_particle": Emitter(24, colour=(0.3, 0.7, 1.0), additive=True),
    "skill_02_particle": Emitter(24, colour=(0.5, 1.0, 0.5), additive=True),
    "skill_03_particle": Emitter(24, colour=(1.0, 0.5, 0.3), additive=True),
    "secret_case_particle": Emitter(30, duration=-1, colour=(0.8, 0.6, 1.0), speed=40, gravity=(0, 0),
                                    additive=True),
    "city_particle": Emitter(20, colour=(0.4, 0.9, 0.9), speed=50),
    "fingerprint_particle": Emitter(20, colour=(0.7, 0.7, 0.8), speed=40, gravity=(0, 0)),
    "solved_particle": Emitter(40, duration=1.0, colour=(0.4, 1.0, 0.4), additive=True),
    "failed_particle": Emitter(30, duration=1.0, colour=(1.0, 0.3, 0.3)),
    "package_particle": Emitter(24, colour=(0.8, 0.6, 0.3)),
    "newspaper_dropped_particle": Emitter(24, colour=(0.9, 0.9, 0.85), gravity=(0, -300)),
    "candy_particle_clicked_in_office": Emitter(30, colour=(1.0, 0.4, 0.7), additive=True),
    "candy_particle_clicked_in_office_empty": Emitter(20, colour=(0.7, 0.7, 0.7)),
}
EMBEDDED = {"confetti_particle"}


def dot():
    """A soft white dot, 16 px."""
    image = Image.new("RGBA", (16, 16), (255, 255, 255, 0))
    draw = ImageDraw.Draw(image)
    for radius, alpha in ((8, 64), (6, 160), (4, 255)):
        draw.ellipse((8 - radius, 8 - radius, 7 + radius, 7 + radius), fill=(255, 255, 255, alpha))
    return png_bytes(image)


def confetti_piece():
    image = Image.new("RGBA", (8, 8), (255, 255, 255, 255))
    return png_bytes(image)


def files(context):
    out = {FOLDER + DOT: dot()}
    for name, emitter in sorted(EMITTERS.items()):
        if name in EMBEDDED:
            out[f"{FOLDER}{name}.plist"] = particle_list(emitter, texture="", embedded_png=confetti_piece())
        else:
            out[f"{FOLDER}{name}.plist"] = particle_list(emitter, texture=DOT)
    return out
