#!/usr/bin/env python3
"""Writes resources/sounds/velinpad.wav, the default reminder sound: a soft
two-note chime synthesised here, so the program ships no sound of unclear
origin. Run it again only to change the sound."""
import math
import struct
import sys
import wave
from pathlib import Path

RATE = 22050


def note(freq, seconds, volume):
    samples = []
    for i in range(int(RATE * seconds)):
        t = i / RATE
        # A bell-like tone: the note and a quiet octave, fading out.
        envelope = math.exp(-4.0 * t) * min(1.0, t * 200)
        value = math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(4 * math.pi * freq * t)
        samples.append(volume * envelope * value / 1.3)
    return samples


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "resources/sounds/velinpad.wav"
    first = note(880.0, 0.35, 0.6)
    second = note(659.25, 0.7, 0.6)
    samples = first + second
    with wave.open(str(out), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


if __name__ == "__main__":
    main()
