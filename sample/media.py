"""Sounds, sprite-animation descriptions and particle property lists of the sample set."""

import json
import math
import struct
import zlib
from array import array

SAMPLE_RATE = 22050


def tone_wav(name, millis=300):
    """A short sine tone as 22050 Hz mono 16-bit WAV; the pitch follows the name.

    The game asks for ".mp3" files; the audio layer decodes by content, so WAV data
    under those names keeps the sample set free of an MP3 encoder.
    """
    freq = 330 + zlib.crc32(name.encode("utf-8")) % 660
    count = SAMPLE_RATE * millis // 1000
    fade = max(1, count // 10)
    samples = array("h")
    for i in range(count):
        # Short fades at both ends avoid clicks.
        env = min(1.0, i / fade, (count - 1 - i) / fade)
        samples.append(int(9000 * env * math.sin(2 * math.pi * freq * i / SAMPLE_RATE)))
    if samples.itemsize != 2:
        raise RuntimeError("array('h') is not 16-bit on this platform")
    if struct.pack("=h", 1) != struct.pack("<h", 1):
        samples.byteswap()
    data = samples.tobytes()
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    fmt = b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, SAMPLE_RATE, SAMPLE_RATE * 2, 2, 16)
    return header + fmt + b"data" + struct.pack("<I", len(data)) + data


def ssbp(animations):
    """Our own ".ssbp" description: {"animations": {name: {"frames", "fps", "pictures"}}}.

    animations maps the full animation name (e.g. "chara12/stay") to (fps, pictures) or to
    (fps, pictures, frames) for an animation whose frames share fewer pictures.
    """
    doc = {"animations": {}}
    for anim_name in sorted(animations):
        fps, pictures = animations[anim_name][:2]
        frames = animations[anim_name][2] if len(animations[anim_name]) > 2 else len(pictures)
        doc["animations"][anim_name] = {"frames": frames, "fps": fps,
                                        "pictures": list(pictures)}
    return (json.dumps(doc, indent=1, sort_keys=True, ensure_ascii=False) + "\n").encode("utf-8")


def _plist_value(value, indent):
    pad = "\t" * indent
    if isinstance(value, bool):
        return pad + ("<true/>" if value else "<false/>")
    if isinstance(value, int):
        return pad + "<integer>%d</integer>" % value
    if isinstance(value, float):
        return pad + "<real>%s</real>" % repr(value)
    return pad + "<string>%s</string>" % (str(value).replace("&", "&amp;").replace("<", "&lt;"))


def particle_plist(texture, colour):
    """A particle property list in the usual key set; colour is an (r, g, b) of floats."""
    r, g, b = colour
    props = {
        "duration": 0.5, "maxParticles": 40, "particleLifespan": 0.6,
        "particleLifespanVariance": 0.2, "emitterType": 0, "angle": 90.0,
        "angleVariance": 180.0, "speed": 160.0, "speedVariance": 40.0,
        "gravityx": 0.0, "gravityy": -200.0, "sourcePositionVariancex": 10.0,
        "sourcePositionVariancey": 10.0, "startParticleSize": 24.0,
        "startParticleSizeVariance": 8.0, "finishParticleSize": 4.0,
        "finishParticleSizeVariance": 0.0, "startColorRed": r, "startColorGreen": g,
        "startColorBlue": b, "startColorAlpha": 1.0, "startColorVarianceRed": 0.0,
        "startColorVarianceGreen": 0.0, "startColorVarianceBlue": 0.0,
        "startColorVarianceAlpha": 0.0, "finishColorRed": r, "finishColorGreen": g,
        "finishColorBlue": b, "finishColorAlpha": 0.0, "finishColorVarianceRed": 0.0,
        "finishColorVarianceGreen": 0.0, "finishColorVarianceBlue": 0.0,
        "finishColorVarianceAlpha": 0.0, "rotationStart": 0.0, "rotationEnd": 180.0,
        "blendFuncSource": 770, "blendFuncDestination": 1, "textureFileName": texture,
    }
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
             '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<dict>"]
    for key in sorted(props):
        lines.append("\t<key>%s</key>" % key)
        lines.append(_plist_value(props[key], 1))
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines).encode("utf-8")
