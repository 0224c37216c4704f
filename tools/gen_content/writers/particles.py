"""Writes particle lists (property lists) for the demo content, with every key the engine's particle loader
reads: emitter, colours, sizes, spins, both the gravity and the radius mode's values, life and blending.

    from writers.particles import Emitter, particle_list
    particle_list(Emitter(max_particles=30, colour=(1, 0.8, 0.2)), texture="particle_dot.png")
"""
import base64
import gzip
import plistlib
from dataclasses import dataclass
from typing import Optional, Tuple

GRAVITY, RADIUS = 0, 1
GL_ONE, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA = 1, 0x0302, 0x0303


@dataclass
class Emitter:
    max_particles: int = 30
    duration: float = 0.5                                 # seconds; -1 emits for ever
    life: float = 0.8
    life_variance: float = 0.2
    angle: float = 90.0
    angle_variance: float = 30.0
    speed: float = 120.0
    speed_variance: float = 30.0
    gravity: Tuple[float, float] = (0.0, -200.0)
    position_variance: Tuple[float, float] = (4.0, 4.0)
    colour: Tuple[float, float, float] = (1.0, 1.0, 1.0)  # start colour; it fades to transparent
    start_size: float = 12.0
    finish_size: float = 4.0
    spin: float = 0.0
    additive: bool = False
    mode: int = GRAVITY


def gzip_base64(data):
    """The bytes as an embedded texture wants them: gzip (fixed header time) then base64."""
    return base64.b64encode(gzip.compress(data, compresslevel=9, mtime=0)).decode("ascii")


def particle_list(emitter, texture="", embedded_png=None):
    """The list's XML text. `embedded_png` (PNG bytes) is stored gzip + base64 under textureImageData; the
    loader uses it when `texture` is empty or does not load."""
    _check(0 < emitter.max_particles <= 10000, f"{emitter.max_particles} particles")
    _check(emitter.life > 0, "particles need a life above 0")
    _check(emitter.mode in (GRAVITY, RADIUS), f"emitter type {emitter.mode}")
    red, green, blue = emitter.colour
    values = {
        "configName": "",
        "maxParticles": emitter.max_particles,
        "duration": emitter.duration,
        "particleLifespan": emitter.life,
        "particleLifespanVariance": emitter.life_variance,
        "angle": emitter.angle,
        "angleVariance": emitter.angle_variance,
        "emitterType": emitter.mode,
        "sourcePositionx": 0.0,
        "sourcePositiony": 0.0,
        "sourcePositionVariancex": emitter.position_variance[0],
        "sourcePositionVariancey": emitter.position_variance[1],
        "speed": emitter.speed,
        "speedVariance": emitter.speed_variance,
        "gravityx": emitter.gravity[0],
        "gravityy": emitter.gravity[1],
        "radialAcceleration": 0.0,
        "radialAccelVariance": 0.0,
        "tangentialAcceleration": 0.0,
        "tangentialAccelVariance": 0.0,
        "rotationIsDir": False,
        "maxRadius": 60.0,
        "maxRadiusVariance": 10.0,
        "minRadius": 0.0,
        "rotatePerSecond": 90.0,
        "rotatePerSecondVariance": 0.0,
        "startColorRed": red,
        "startColorGreen": green,
        "startColorBlue": blue,
        "startColorAlpha": 1.0,
        "startColorVarianceRed": 0.1,
        "startColorVarianceGreen": 0.1,
        "startColorVarianceBlue": 0.1,
        "startColorVarianceAlpha": 0.0,
        "finishColorRed": red,
        "finishColorGreen": green,
        "finishColorBlue": blue,
        "finishColorAlpha": 0.0,
        "finishColorVarianceRed": 0.0,
        "finishColorVarianceGreen": 0.0,
        "finishColorVarianceBlue": 0.0,
        "finishColorVarianceAlpha": 0.0,
        "startParticleSize": emitter.start_size,
        "startParticleSizeVariance": emitter.start_size / 4,
        "finishParticleSize": emitter.finish_size,
        "finishParticleSizeVariance": 0.0,
        "rotationStart": 0.0,
        "rotationStartVariance": emitter.spin,
        "rotationEnd": emitter.spin,
        "rotationEndVariance": emitter.spin,
        "blendFuncSource": GL_SRC_ALPHA,
        "blendFuncDestination": GL_ONE if emitter.additive else GL_ONE_MINUS_SRC_ALPHA,
        "textureFileName": texture,
    }
    if embedded_png is not None:
        values["textureImageData"] = gzip_base64(embedded_png)
    return plistlib.dumps(values, fmt=plistlib.FMT_XML, sort_keys=True).decode("utf-8")


def _check(condition, message):
    if not condition:
        raise ValueError(message)
