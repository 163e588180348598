"""Short, clean sound effects for assets/se/<id>.mp3."""
import numpy as np

from synth import (RATE, fade, highpass_fast, inst_bell, inst_pluck, lowpass_fast, midi_hz, normalise,
                   reverb_tail, t_axis)


def place(total, parts):
    """Mixes (sound, start second, gain) parts into one buffer of `total` seconds."""
    out = np.zeros(int(total * RATE))
    for sound, at, gain in parts:
        i = int(at * RATE)
        j = min(len(out), i + len(sound))
        out[i:j] += sound[:j - i] * gain
    return out


def finish(x, reverb=0.15, room=0.8):
    if reverb:
        x = x + reverb * reverb_tail(x, room)
    return normalise(fade(x, 0.002, 0.03), 0.8)


def noise(seconds, seed):
    return np.random.default_rng(seed).uniform(-1, 1, int(seconds * RATE))


def click():
    t = t_axis(0.09)
    x = np.sin(2 * np.pi * (1400 - 5000 * t) * t) * np.exp(-t * 60)
    x += 0.2 * highpass_fast(noise(0.09, 1), 3000) * np.exp(-t * 120)
    return finish(place(0.12, [(x, 0, 1)]), 0.05)


def chime():
    melody = [76, 72, 74, 67, 67, 74, 76, 72]  # the familiar four-note school chime, played twice
    parts = [(inst_bell(midi_hz(n), 1.5), k * 0.55 + (0.4 if k >= 4 else 0), 1.0) for k, n in enumerate(melody)]
    return finish(place(6.0, parts), 0.3, 1.8)


def door():
    # a little shop bell over a wooden door
    parts = [(inst_bell(midi_hz(n), 1.0), at, 0.7) for n, at in ((93, 0.0), (96, 0.07), (91, 0.15), (96, 0.26))]
    t = t_axis(0.25)
    thud = np.sin(2 * np.pi * 90 * t) * np.exp(-t * 20)
    return finish(place(1.6, parts + [(thud, 0, 0.8)]), 0.2)


def footsteps():
    parts = []
    for k in range(4):
        t = t_axis(0.16)
        step = lowpass_fast(noise(0.16, 10 + k), 900) * np.exp(-t * 30) + np.sin(2 * np.pi * 70 * t) * np.exp(-t * 35)
        parts.append((step, 0.05 + k * 0.38, 1.0 if k % 2 else 0.8))
    return finish(place(1.7, parts), 0.1)


def phone():
    t = t_axis(0.35)
    buzz = np.sign(np.sin(2 * np.pi * 150 * t)) * 0.4 * (0.5 + 0.5 * np.sin(2 * np.pi * 30 * t))
    buzz = lowpass_fast(buzz, 1200) * np.exp(-t * 2)
    ding = [(inst_bell(midi_hz(n), 0.8), at, 0.8) for n, at in ((88, 0.85), (93, 1.0))]
    return finish(place(2.2, [(buzz, 0, 0.7), (buzz, 0.42, 0.7)] + ding), 0.2)


def sparkle():
    notes = [84, 88, 91, 96, 100]
    parts = [(inst_bell(midi_hz(n), 0.8), k * 0.07, 0.6) for k, n in enumerate(notes)]
    t = t_axis(1.2)
    shimmer = highpass_fast(noise(1.2, 4), 7000) * np.exp(-t * 4) * 0.2
    return finish(place(1.8, parts + [(shimmer, 0.05, 1)]), 0.35, 1.2)


def page():
    t = t_axis(0.45)
    swish = highpass_fast(lowpass_fast(noise(0.45, 5), 5000), 800) * np.sin(np.pi * t / 0.45) ** 2
    return finish(place(0.6, [(swish, 0, 1)]), 0.05)


def wind():
    t = t_axis(2.4)
    x = lowpass_fast(noise(2.4, 6), 700) * np.sin(np.pi * t / 2.4) ** 1.5
    x *= 1 + 0.4 * np.sin(2 * np.pi * 0.8 * t)
    return finish(place(2.5, [(x, 0, 1)]), 0.1)


def firework():
    t1 = t_axis(0.9)
    whistle = np.sin(2 * np.pi * np.cumsum(600 + 900 * t1) / RATE) * np.linspace(0.1, 0.4, len(t1))
    t2 = t_axis(1.6)
    boom = lowpass_fast(noise(1.6, 7), 300) * np.exp(-t2 * 3) + 0.8 * np.sin(2 * np.pi * 55 * t2) * np.exp(-t2 * 5)
    crackle = np.zeros(len(t2))
    rng = np.random.default_rng(8)
    for _ in range(60):
        i = rng.integers(int(0.2 * RATE), len(t2) - 400)
        crackle[i:i + 300] += highpass_fast(noise(300 / RATE, int(i)), 3000) * np.exp(-np.arange(300) / 40) * 0.5
    return finish(place(2.8, [(whistle, 0, 0.6), (boom, 0.9, 1.0), (crackle, 1.0, 0.5)]), 0.3, 1.5)


def alarm():
    parts = []
    for k in range(6):
        t = t_axis(0.09)
        beep = np.sign(np.sin(2 * np.pi * 2000 * t)) * 0.3
        parts.append((lowpass_fast(beep, 5000), (k // 2) * 0.5 + (k % 2) * 0.14, 1))
    return finish(place(1.6, parts), 0.05)


def heartbeat():
    parts = []
    for k in range(2):
        for at, g in ((0, 1.0), (0.22, 0.7)):
            t = t_axis(0.2)
            thump = np.sin(2 * np.pi * (60 - 20 * t) * t) * np.exp(-t * 18)
            parts.append((thump, k * 0.9 + at, g))
    return finish(place(1.9, parts), 0.05)


def guitar():
    chord = [52, 59, 64, 67, 71, 76]  # E minor spread on a guitar
    parts = [(inst_pluck(midi_hz(n), 2.0, brightness=0.6, seed=k), k * 0.025, 0.7) for k, n in enumerate(chord)]
    return finish(place(2.4, parts), 0.2)


EFFECTS = {"click": click, "chime": chime, "door": door, "footsteps": footsteps, "phone": phone,
           "sparkle": sparkle, "page": page, "wind": wind, "firework": firework, "alarm": alarm,
           "heartbeat": heartbeat, "guitar": guitar}
