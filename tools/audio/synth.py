"""A tiny synthesiser for the game's chiptune-and-pad loops and its sound effects (numpy only).

Music is built from notes (MIDI numbers) placed on a beat grid; every voice is rendered into one mono
buffer, a short convolution reverb softens it, and the tail is folded back onto the start so the loop
has no seam.
"""
import os
import shutil
import subprocess
import tempfile
import wave

import numpy as np

RATE = 44100


def midi_hz(n):
    return 440.0 * 2 ** ((n - 69) / 12)


def env(n, attack=0.01, decay=0.1, sustain=0.7, release=0.1, length=None):
    """An ADSR envelope of n samples; `length` is the held part in seconds (default: all but release)."""
    a, d, r = int(attack * RATE), int(decay * RATE), int(release * RATE)
    e = np.full(n, sustain, dtype=np.float64)
    a = min(a, n)
    e[:a] = np.linspace(0, 1, a, endpoint=False) if a else e[:a]
    d = min(d, max(0, n - a))
    if d:
        e[a:a + d] = np.linspace(1, sustain, d, endpoint=False)
    if r and n > r:
        e[n - r:] *= np.linspace(1, 0, r)
    return e


def t_axis(seconds):
    return np.arange(int(seconds * RATE)) / RATE


def osc(kind, freq, seconds, duty=0.25):
    t = t_axis(seconds)
    phase = (freq * t) % 1.0
    if kind == "sine":
        return np.sin(2 * np.pi * freq * t)
    if kind == "triangle":
        return 4 * np.abs(phase - 0.5) - 1
    if kind == "square":
        return np.where(phase < duty, 1.0, -1.0) * 0.6
    if kind == "saw":
        return (2 * phase - 1) * 0.5
    raise ValueError(kind)


def lowpass_fast(x, cutoff):
    """Low-pass by FFT masking with a soft slope (used for long buffers)."""
    spec = np.fft.rfft(x)
    freqs = np.fft.rfftfreq(len(x), 1 / RATE)
    spec *= 1 / np.sqrt(1 + (freqs / cutoff) ** 4)
    return np.fft.irfft(spec, len(x))


def highpass_fast(x, cutoff):
    spec = np.fft.rfft(x)
    freqs = np.fft.rfftfreq(len(x), 1 / RATE)
    spec *= 1 - 1 / np.sqrt(1 + (freqs / cutoff) ** 4)
    return np.fft.irfft(spec, len(x))


# --- instruments: each returns a mono note of the given length in seconds -------------------------------

def inst_pulse(freq, dur, vel=1.0):
    x = osc("square", freq, dur, 0.25) + 0.3 * osc("square", freq * 2, dur, 0.5)
    vib = 1 + 0.003 * np.sin(2 * np.pi * 5.5 * t_axis(dur))
    x = x * vib
    return lowpass_fast(x, 3200) * env(len(x), 0.005, 0.08, 0.55, 0.05) * vel * 0.45


def inst_triangle_bass(freq, dur, vel=1.0):
    x = osc("triangle", freq, dur)
    return x * env(len(x), 0.005, 0.1, 0.8, 0.04) * vel * 0.7


def inst_pad(freq, dur, vel=1.0):
    t = t_axis(dur)
    x = sum(np.sin(2 * np.pi * freq * d * t + ph) for d, ph in ((1.0, 0), (1.003, 1.1), (0.997, 2.3), (2.0, 0.5)))
    x = x / 4 + 0.15 * osc("saw", freq, dur)
    x = lowpass_fast(x, 1800)
    return x * env(len(x), min(0.6, dur * 0.3), 0.3, 0.8, min(0.8, dur * 0.4)) * vel * 0.35


def inst_bell(freq, dur, vel=1.0):
    t = t_axis(max(dur, 1.6))
    x = (np.sin(2 * np.pi * freq * t) + 0.4 * np.sin(2 * np.pi * freq * 2.76 * t) * np.exp(-t * 6)
         + 0.25 * np.sin(2 * np.pi * freq * 5.4 * t) * np.exp(-t * 9))
    return x * np.exp(-t * 2.6) * env(len(x), 0.002, 0.0, 1.0, 0.05) * vel * 0.45


def inst_musicbox(freq, dur, vel=1.0):
    t = t_axis(1.2)
    x = np.sin(2 * np.pi * freq * 2 * t) + 0.3 * np.sin(2 * np.pi * freq * 4 * t) * np.exp(-t * 8)
    return x * np.exp(-t * 4.0) * vel * 0.4


def inst_pluck(freq, dur, vel=1.0, brightness=0.5, seed=0):
    """Karplus-Strong string, computed one period at a time: guitar and soft piano-like plucks."""
    n = int(max(dur, 1.2) * RATE)
    period = max(2, int(RATE / freq))
    rng = np.random.default_rng(seed + int(freq))
    buf = lowpass_fast(np.tile(rng.uniform(-1, 1, period), 4), 2000 + 6000 * brightness)[:period]
    blocks = []
    for _ in range(n // period + 1):
        blocks.append(buf)
        buf = 0.996 * 0.5 * (buf + np.roll(buf, -1))
    out = np.concatenate(blocks)[:n]
    return out * env(n, 0.001, 0.0, 1.0, 0.08) * vel * 0.6


def inst_kick(dur=0.25, vel=1.0):
    t = t_axis(dur)
    f = 110 * np.exp(-t * 22) + 42
    x = np.sin(2 * np.pi * np.cumsum(f) / RATE)
    return x * np.exp(-t * 14) * vel * 0.8


def inst_hat(dur=0.06, vel=1.0, seed=1):
    rng = np.random.default_rng(seed)
    x = highpass_fast(rng.uniform(-1, 1, int(dur * RATE)), 6000)
    return x * np.exp(-t_axis(dur) * 70) * vel * 0.25


def inst_shaker(dur=0.09, vel=1.0, seed=2):
    rng = np.random.default_rng(seed)
    x = highpass_fast(rng.uniform(-1, 1, int(dur * RATE)), 4000)
    t = t_axis(dur)
    return x * np.sin(np.pi * t / dur) * vel * 0.18


def inst_taiko(dur=0.5, vel=1.0):
    t = t_axis(dur)
    f = 90 * np.exp(-t * 8) + 60
    x = np.sin(2 * np.pi * np.cumsum(f) / RATE) + 0.2 * np.random.default_rng(3).uniform(-1, 1, len(t)) * np.exp(-t * 40)
    return x * np.exp(-t * 7) * vel * 0.7


INSTRUMENTS = {"pulse": inst_pulse, "bass": inst_triangle_bass, "pad": inst_pad, "bell": inst_bell,
               "musicbox": inst_musicbox, "pluck": inst_pluck,
               "piano": lambda f, d, v=1.0: inst_pluck(f, d, v, brightness=0.2)}


# --- mixing ------------------------------------------------------------------------------------------

class Track:
    def __init__(self, bpm, bars, beats_per_bar=4, tail=2.5):
        self.bpm = bpm
        self.beat = 60.0 / bpm
        self.length = bars * beats_per_bar * self.beat
        self.buf = np.zeros(int((self.length + tail) * RATE))

    def add(self, sound, at_beat, gain=1.0):
        i = int(at_beat * self.beat * RATE)
        j = min(len(self.buf), i + len(sound))
        if i < len(self.buf):
            self.buf[i:j] += sound[:j - i] * gain

    def note(self, inst, midi, at_beat, beats, vel=1.0, gain=1.0):
        self.add(INSTRUMENTS[inst](midi_hz(midi), beats * self.beat, vel), at_beat, gain)

    def render(self, reverb=0.25, room=1.4):
        x = self.buf
        if reverb:
            x = x + reverb * reverb_tail(x, room)
        n = int(self.length * RATE)
        loop = x[:n].copy()
        tail = x[n:]
        loop[:len(tail)] += tail  # fold the tail onto the start: the loop point has no seam
        return normalise(lowpass_fast(loop, 9000))


def reverb_tail(x, seconds):
    rng = np.random.default_rng(7)
    n = int(seconds * RATE)
    ir = rng.uniform(-1, 1, n) * np.exp(-np.arange(n) / RATE * (6.0 / seconds))
    ir = lowpass_fast(ir, 5000)
    ir[: int(0.01 * RATE)] = 0
    size = 1 << int(np.ceil(np.log2(len(x) + n)))
    y = np.fft.irfft(np.fft.rfft(x, size) * np.fft.rfft(ir, size), size)[:len(x)]
    return y / (np.abs(ir).sum() ** 0.5 * 6)


def normalise(x, peak=0.89):
    m = np.max(np.abs(x)) or 1.0
    return x * (peak / m)


def fade(x, fade_in=0.0, fade_out=0.0):
    x = x.copy()
    a, b = int(fade_in * RATE), int(fade_out * RATE)
    if a:
        x[:a] *= np.linspace(0, 1, a)
    if b:
        x[-b:] *= np.linspace(1, 0, b)
    return x


def write_mp3(x, path, bitrate=96):
    """Writes 16-bit mono WAV to a temporary file and encodes it with lame."""
    if not shutil.which("lame"):
        raise SystemExit("lame is needed: apt-get install -y --no-install-recommends lame")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    pcm = (np.clip(x, -1, 1) * 32767).astype(np.int16)
    with tempfile.TemporaryDirectory() as tmp:
        wav_path = os.path.join(tmp, "out.wav")
        with wave.open(wav_path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm.tobytes())
        subprocess.run(["lame", "--quiet", "-m", "m", "-b", str(bitrate), "--resample", "44.1", wav_path, path],
                       check=True)
    return path
