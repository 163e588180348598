"""The music loops: one small song description each, turned into notes by a shared arranger.

A song is a key, a chord progression (one chord per bar, as scale degrees), a tempo and a choice of
voices. The arranger writes a bass line, a pad or arpeggio from the chords, an optional drum groove, and a
melody of chord tones and steps whose rhythm repeats with variation, ending on the tonic so the loop
lands home.
"""
import random

from synth import Track, inst_hat, inst_kick, inst_shaker, inst_taiko

MAJOR = [0, 2, 4, 5, 7, 9, 11]
MINOR = [0, 2, 3, 5, 7, 8, 10]

RHYTHMS_4 = [
    [(0, 1), (1, 1), (2, 1.5), (3.5, 0.5)],
    [(0, 1.5), (1.5, 0.5), (2, 1), (3, 1)],
    [(0, 0.5), (0.5, 0.5), (1, 1), (2, 2)],
    [(0, 2), (2, 1), (3, 1)],
    [(0, 1), (1, 0.5), (1.5, 0.5), (2, 1), (3, 1)],
]
RHYTHMS_3 = [[(0, 1), (1, 1), (2, 1)], [(0, 2), (2, 1)], [(0, 1.5), (1.5, 0.5), (2, 1)]]


def scale_note(root, mode, degree):
    octave, idx = divmod(degree, 7)
    return root + 12 * octave + mode[idx]


def chord(root, mode, degree):
    return [scale_note(root, mode, degree + k) for k in (0, 2, 4)]


def song(bpm, root, progression, seed, mode=MAJOR, meter=4, lead="pulse", lead_octave=12, pad="pad",
         arp=None, bass="bass", drums=None, reverb=0.25, melody_density=1.0, lead_gain=1.0):
    rnd = random.Random(seed)
    bars = len(progression)
    t = Track(bpm, bars, meter)
    rhythms = RHYTHMS_4 if meter == 4 else RHYTHMS_3
    phrase = [rnd.choice(rhythms) for _ in range(4)]
    prev = scale_note(root + lead_octave, mode, 2)
    for bar, degree in enumerate(progression):
        beat0 = bar * meter
        notes = chord(root, mode, degree)
        # bass: root on the downbeat, fifth or octave after it
        if bass:
            b = notes[0] - 12
            if meter == 4:
                for at, n in ((0, b), (2, b + 7), (3, b + 12)):
                    t.note(bass, n, beat0 + at, 0.9, gain=0.9)
            else:
                t.note(bass, b, beat0, 0.9, gain=0.9)
                t.note(bass, b + 7, beat0 + 1, 0.9, gain=0.6)
                t.note(bass, b + 7, beat0 + 2, 0.9, gain=0.6)
        if pad:
            for n in notes:
                t.note(pad, n, beat0, meter, gain=0.8)
        if arp:
            pattern = notes + [notes[1] + 12] if meter == 4 else notes
            steps = meter * 2
            for k in range(steps):
                t.note(arp, pattern[k % len(pattern)] + 12, beat0 + k * 0.5, 0.5, gain=0.45)
        # melody
        rhythm = phrase[bar % 4] if bar < 4 or rnd.random() < 0.6 else rnd.choice(rhythms)
        last_bar = bar == bars - 1
        for i, (at, length) in enumerate(rhythm):
            if rnd.random() > melody_density and at != 0:
                continue
            if last_bar and i == len(rhythm) - 1:
                target = scale_note(root + lead_octave, mode, 0)
                length = meter - at
            elif at == 0 or at == 2:
                tones = [n + lead_octave for n in notes] + [n + lead_octave + 12 for n in notes]
                target = min(tones, key=lambda n: abs(n - prev) + rnd.random() * 3)
            else:
                step = rnd.choice((-2, -1, 1, 2, 1, -1, 3))
                target = snap(prev + step, root, mode)
            target = max(root + lead_octave - 3, min(root + lead_octave + 16, target))
            t.note(lead, target, beat0 + at, length * 0.95, gain=lead_gain)
            prev = target
        if drums:
            drums(t, beat0, meter)
    return t.render(reverb)


def snap(n, root, mode):
    """Moves a pitch onto the nearest tone of the scale."""
    best = n
    for d in (0, 1, -1, 2, -2):
        if (n + d - root) % 12 in mode:
            return n + d
    return best


def pop_drums(t, beat0, meter):
    for b in range(meter):
        if b % 2 == 0:
            t.add(inst_kick(), beat0 + b, 0.8)
        t.add(inst_hat(seed=b), beat0 + b + 0.5, 0.7)
        t.add(inst_hat(seed=b + 9), beat0 + b, 0.4)


def soft_drums(t, beat0, meter):
    t.add(inst_kick(), beat0, 0.6)
    for b in range(meter * 2):
        t.add(inst_shaker(seed=b), beat0 + b * 0.5, 0.8 if b % 2 else 0.5)


def festival_drums(t, beat0, meter):
    t.add(inst_taiko(), beat0, 1.0)
    t.add(inst_taiko(), beat0 + 1.5, 0.6)
    t.add(inst_taiko(), beat0 + 2, 0.8)
    for b in range(meter * 2):
        t.add(inst_shaker(seed=b), beat0 + b * 0.5, 0.7)


C, D, E, F, G, A, Bb = 60, 62, 64, 65, 67, 69, 58

# I=0, ii=1, iii=2, IV=3, V=4, vi=5
SONGS = {
    # system music (assets/bgm)
    "title": lambda: song(84, C, [0, 4, 5, 3, 0, 4, 3, 0], 11, lead="bell", arp="piano", pad="pad"),
    "menu": lambda: song(90, F - 12, [0, 5, 3, 4, 0, 5, 1, 4], 12, lead="musicbox", lead_octave=12, arp="pluck"),
    "map": lambda: song(112, G - 12, [0, 3, 4, 0, 5, 3, 4, 0], 13, lead="pulse", lead_octave=24, drums=soft_drums),
    "home": lambda: song(76, D - 12, [0, 3, 0, 4, 5, 3, 4, 0], 14, lead="piano", lead_octave=24, pad="pad",
                         bass="bass", reverb=0.3),
    "school": lambda: song(120, C - 12, [0, 5, 3, 4, 0, 5, 3, 4], 15, lead="pulse", lead_octave=24,
                           drums=pop_drums, arp="pluck", pad=None),
    "town": lambda: song(108, Bb, [0, 3, 4, 0, 1, 4, 0, 0], 16, lead="pluck", lead_octave=12, drums=soft_drums,
                         pad="pad"),
    "park": lambda: song(96, G - 12, [0, 2, 3, 4, 0, 2, 3, 0], 17, lead="bell", lead_octave=24, arp="pluck"),
    "park_summer": lambda: song(104, G - 12, [0, 2, 3, 4, 0, 2, 3, 0], 17, lead="pulse", lead_octave=24,
                                arp="pluck", drums=soft_drums),
    "park_winter": lambda: song(84, G - 12, [0, 2, 3, 4, 0, 2, 3, 0], 17, lead="musicbox", lead_octave=12,
                                pad="pad", reverb=0.35),
    "night": lambda: song(72, A - 12, [0, 5, 3, 4, 0, 5, 6, 0], 18, mode=MINOR, lead="bell", lead_octave=24,
                          melody_density=0.6, reverb=0.4),
    "festival": lambda: song(118, D - 12, [0, 3, 4, 0, 5, 3, 4, 0], 19, lead="pulse", lead_octave=24,
                             drums=festival_drums, pad=None, arp="pluck"),
    "ending": lambda: song(70, F - 12, [0, 4, 5, 2, 3, 0, 4, 0], 20, lead="piano", lead_octave=24,
                           pad="pad", reverb=0.35),
    # character music (inside each MOD)
    "kotori/theme": lambda: song(126, E - 12, [0, 3, 4, 5, 0, 3, 4, 0], 21, lead="pulse", lead_octave=24,
                                 drums=pop_drums, pad=None, arp="pluck"),
    "kotori/festival_walk": lambda: song(112, D - 12, [0, 0, 3, 4, 5, 3, 4, 0], 22, lead="pluck",
                                         lead_octave=24, drums=festival_drums, pad="pad"),
    "shiori/theme": lambda: song(80, A - 12, [3, 4, 2, 5, 1, 4, 0, 0], 23, lead="bell", lead_octave=24,
                                 pad="pad", reverb=0.35),
    "shiori/starlight": lambda: song(66, E - 12, [0, 5, 3, 4, 0, 5, 3, 0], 24, lead="musicbox", lead_octave=12,
                                     pad="pad", melody_density=0.7, reverb=0.45),
    "tsumugi/theme": lambda: song(100, F - 12, [0, 3, 4, 0, 5, 1, 4, 0], 25, meter=3, lead="musicbox",
                                  lead_octave=12, arp="pluck", pad="pad"),
    "tsumugi/lantern": lambda: song(70, D - 12, [5, 3, 0, 4, 5, 3, 4, 0], 26, lead="bell", lead_octave=24,
                                    pad="pad", reverb=0.4, melody_density=0.7),
    "sota/theme": lambda: song(100, G - 12, [0, 4, 5, 3, 0, 4, 3, 0], 27, lead="pluck", lead_octave=24,
                               arp="pluck", pad=None, bass="bass"),
    "sota/stage": lambda: song(124, E - 12, [5, 3, 0, 4, 5, 3, 0, 4], 28, lead="pulse", lead_octave=24,
                               arp="pluck", drums=pop_drums, pad="pad"),
}
