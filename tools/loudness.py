# SPDX-License-Identifier: MIT
"""Loudness of a sample as the kits are levelled: Debian's libebur128
(ITU-R BS.1770 K-weighting and true peak) called through ctypes, so the tools
need no Python package beyond the standard library.

A sample's loudness is its highest momentary loudness (400 ms window) with the
window moved in steps of 10 ms from the first frame, the sample counted as
dual mono because the program plays a mono sample on both speakers.
tests/media/ShippedSoundsTest.cpp measures the same way with the same library.
"""
import ctypes
import ctypes.util
import math
import subprocess
import wave
from array import array

MODE_M = 1 << 0
MODE_SAMPLE_PEAK = (1 << 4) | MODE_M
MODE_TRUE_PEAK = (1 << 5) | MODE_M | MODE_SAMPLE_PEAK
CHANNEL_DUAL_MONO = 6  # EBUR128_DUAL_MONO
STEP_FRAMES = 441  # 10 ms at 44100 Hz

_lib = None


def _ebur128():
    global _lib
    if _lib is None:
        name = ctypes.util.find_library("ebur128") or "libebur128.so.1"
        try:
            lib = ctypes.CDLL(name)
        except OSError:
            raise SystemExit("missing libebur128 (apt-get install libebur128-1)")
        lib.ebur128_init.restype = ctypes.c_void_p
        lib.ebur128_init.argtypes = [ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        lib.ebur128_destroy.argtypes = [ctypes.POINTER(ctypes.c_void_p)]
        lib.ebur128_set_channel.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int]
        lib.ebur128_add_frames_short.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_short), ctypes.c_size_t]
        lib.ebur128_add_frames_float.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_float), ctypes.c_size_t]
        lib.ebur128_loudness_momentary.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_double)]
        lib.ebur128_true_peak.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.POINTER(ctypes.c_double)]
        lib.ebur128_sample_peak.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.POINTER(ctypes.c_double)]
        _lib = lib
    return _lib


def version():
    lib = _ebur128()
    v = [ctypes.c_int(), ctypes.c_int(), ctypes.c_int()]
    lib.ebur128_get_version(*[ctypes.byref(x) for x in v])
    return "%d.%d.%d" % tuple(x.value for x in v)


def measure_frames(samples, rate):
    """samples: a mono sequence of floats in [-1, 1]. Answers
    (momentary max LUFS, true peak dBTP, sample peak dBFS)."""
    lib = _ebur128()
    st = ctypes.c_void_p(lib.ebur128_init(1, rate, MODE_TRUE_PEAK))
    if not st:
        raise RuntimeError("ebur128_init failed")
    try:
        lib.ebur128_set_channel(st, 0, CHANNEL_DUAL_MONO)
        buf = (ctypes.c_float * len(samples))(*samples)
        loudest = float("-inf")
        out = ctypes.c_double()
        for start in range(0, len(samples), STEP_FRAMES):
            n = min(STEP_FRAMES, len(samples) - start)
            ptr = ctypes.cast(ctypes.byref(buf, start * ctypes.sizeof(ctypes.c_float)),
                              ctypes.POINTER(ctypes.c_float))
            lib.ebur128_add_frames_float(st, ptr, n)
            lib.ebur128_loudness_momentary(st, ctypes.byref(out))
            loudest = max(loudest, out.value)
        tp, sp = ctypes.c_double(), ctypes.c_double()
        lib.ebur128_true_peak(st, 0, ctypes.byref(tp))
        lib.ebur128_sample_peak(st, 0, ctypes.byref(sp))

        def db(x):
            return 20 * math.log10(x) if x > 0 else float("-inf")
        return loudest, db(tp.value), db(sp.value)
    finally:
        lib.ebur128_destroy(ctypes.byref(st))


def check_calibration():
    """A 1 kHz sine at -20 dBFS on both speakers is -20 LUFS; a wrong channel
    weight or window would level every sample off by the same amount, unseen."""
    rate = 44100
    amplitude = 10 ** (-20 / 20)
    sine = [amplitude * math.sin(2 * math.pi * 997 * i / rate) for i in range(rate)]
    lufs, true_peak, _ = measure_frames(sine, rate)
    if abs(lufs + 20) > 0.2 or abs(true_peak + 20) > 0.1:
        raise SystemExit("libebur128 %s reads a -20 dBFS sine as %.2f LUFS, %.2f dBTP" % (
            version(), lufs, true_peak))


def read_mono(path):
    """A 16-bit WAV as mono floats (channels averaged) and its rate."""
    with wave.open(path) as w:
        rate, channels, width = w.getframerate(), w.getnchannels(), w.getsampwidth()
        if width != 2:
            raise ValueError("%s: not 16-bit" % path)
        data = array("h", w.readframes(w.getnframes()))
    if channels == 1:
        return [v / 32768.0 for v in data], rate
    return [sum(data[i:i + channels]) / channels / 32768.0
            for i in range(0, len(data), channels)], rate


def measure_float_wav(path):
    """Like measure, for a mono 32-bit float WAV (read through sox, which the
    generator has anyway; the wave module reads only integer samples)."""
    rate = int(subprocess.run(["soxi", "-r", path], check=True, capture_output=True, text=True).stdout)
    raw = subprocess.run(["sox", path, "-t", "f32", "-c", "1", "-"], check=True, capture_output=True).stdout
    samples = array("f")
    samples.frombytes(raw)
    return measure_frames(samples, rate)


def measure(path):
    samples, rate = read_mono(path)
    return measure_frames(samples, rate)
