"""What speed is measured against: stack W, the NumPy loop Y over it, and the timing of a ratio."""

import math
import time
from typing import NamedTuple

import numpy as np

WAVELENGTHS = np.linspace(400.0, 1000.0, 1000)
ANGLE = 30.0
AMBIENT = 1.0
SUBSTRATE = 1.52
N_LAYERS = 100
N_POINTS = 2 * WAVELENGTHS.size
LAYER_POINTS = N_LAYERS * N_POINTS


class Ratio(NamedTuple):
    """A line of the report. The target is a floor, or a ceiling if `at_most`."""

    what: str
    measured: float
    target: float
    at_most: bool = False


def indices(absorbing):
    """The two materials of W; its layers alternate between them."""
    return np.array([2.35, 1.46]) - (0.001j if absorbing else 0j)


def thicknesses(n_layers=N_LAYERS):
    return np.random.default_rng(1).uniform(20.0, 200.0, n_layers)


def best_times(*calls, rounds=9):
    """Seconds per call. The calls take turns, so that a busy spell hits them all alike."""

    def timed(call, repeats):
        start = time.perf_counter()
        for _ in range(repeats):
            call()
        return (time.perf_counter() - start) / repeats

    for call in calls:
        call()
    repeats = [math.ceil(0.01 / timed(call, 1)) for call in calls]
    return np.min([list(map(timed, calls, repeats)) for _ in range(rounds)], axis=0)


def speedup(call, reference):
    """How many times as fast as `reference` is `call`?"""
    ours, theirs = best_times(call, reference)
    return theirs / ours


def numpy_loop(absorbing):
    """The plain NumPy product over W, with indices and admittances prepared beforehand."""
    n = indices(absorbing)[:, None] * np.ones(WAVELENGTHS.size)
    q = np.sqrt(n**2 - (AMBIENT * np.sin(np.radians(ANGLE))) ** 2)
    beta = np.tile(2 * np.pi / WAVELENGTHS * q, 2)
    eta = np.hstack([q, n**2 / q])
    i_eta, i_over_eta = 1j * eta, 1j / eta
    layers = list(enumerate(thicknesses()))

    def run():
        m00 = m11 = np.ones(N_POINTS, complex)
        m01 = m10 = np.zeros(N_POINTS, complex)
        for j, d in layers:
            phase = beta[j % 2] * d
            cos, sin = np.cos(phase), np.sin(phase)
            a, b = sin * i_over_eta[j % 2], sin * i_eta[j % 2]
            m00, m10 = cos * m00 + a * m10, b * m00 + cos * m10
            m01, m11 = cos * m01 + a * m11, b * m01 + cos * m11

    return run


def times_y(call, units=LAYER_POINTS, absorbing=False):
    """The speed of `call`, which does `units` layer-points or the like, as a multiple of Y."""
    return speedup(call, numpy_loop(absorbing)) * units / LAYER_POINTS
