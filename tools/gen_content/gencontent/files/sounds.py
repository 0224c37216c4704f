"""Placeholder sounds for every row of the sound table, and the two notification sounds: short ffmpeg sine
tones, a distinct pitch per id (200 + 10 x id Hz, variants 5 % apart) so that a wave-output test can tell ids
apart. AAC in ADTS, except id 97, the one MP3. Encoded only when missing or with --sounds."""
import subprocess

from ..model import Generated
from ..sheets import sounds

FOLDER = "ipad/Sound_Export_iOS/"
COMMON = ["-fflags", "+bitexact", "-map_metadata", "-1", "-ac", "1", "-ar", "22050"]


def tone(hz, seconds, mp3=False):
    def make(path):
        codec = ["-c:a", "libmp3lame", "-b:a", "64k"] if mp3 else ["-c:a", "aac", "-b:a", "64k", "-f", "adts"]
        subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                        f"sine=frequency={hz:.1f}:sample_rate=22050:duration={seconds}", *COMMON, *codec,
                        "-flags:a", "+bitexact", path], check=True)
    return Generated(make)


def duration(sound_id):
    if sound_id in sounds.MUSIC_IDS:
        return 4.0
    return 0.15 + 0.05 * (sound_id % 8)  # 0.15 to 0.5 s


def files(context):
    out = {}
    for sound_id, index, name in sounds.sound_rows():
        hz = 200 + 10 * sound_id
        hz *= (1.0, 1.05, 0.95)[index % 3]
        mp3 = sound_id == 97
        out[FOLDER + name + (".mp3" if mp3 else ".aac")] = tone(hz, duration(sound_id), mp3)
    out[FOLDER + "lupa1.aac"] = tone(1800, 0.4)
    out[FOLDER + "lupa1_woman.aac"] = tone(1900, 0.4)
    return out
