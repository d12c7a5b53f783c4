"""The filter search, on five cavities and 200 wavelengths."""

import os
import subprocess
import sys

import numpy as np
from yardstick import Ratio, best_times, times_y

from quarzen.optical import filter_optimize

DETUNING = np.linspace(-0.015, 0.015, 200)
HIGH, LOW = 2.1, 1.45
MIRRORS, SPACERS = [7, 15, 15, 15, 15, 7], [2, 2, 2, 2, 2]


def table(blocks, *indices):
    """The matrices of blocks of alternating layers, each so many quarter waves thick."""
    rows = []
    for block in blocks:
        total = np.tile(np.eye(2, dtype=complex), (DETUNING.size, 1, 1))
        for layer, quarter_waves in enumerate(block):
            n, phase = indices[layer % 2], quarter_waves * np.pi / 2 / (1 + DETUNING)
            cos, i_sin = np.cos(phase), 1j * np.sin(phase)
            total = np.moveaxis([[cos, i_sin / n], [i_sin * n, cos]], 2, 0) @ total
        rows.append(total.reshape(-1, 4).T)
    return np.ascontiguousarray(rows)


def search(n_tasks):
    """A call that runs the search and returns its number of evaluations."""
    mirrors, spacers = [[1] * n for n in range(26)], [[2 * n] for n in range(9)]
    orders = (HIGH, LOW), (LOW, HIGH)
    tables = [table(blocks, *order) for blocks in (mirrors, spacers) for order in orders]
    media = [np.full(DETUNING.size, n, complex) for n in (1.0, 1.52)]
    passband = abs(DETUNING) < 0.004
    targets = 1.0 * passband, np.full(DETUNING.size, 0.01), np.where(passband, 1, 2).astype("u1")
    start = MIRRORS, SPACERS, False, False, len(spacers) - 1
    return lambda: filter_optimize(*tables, *media, *targets, *start, n_tasks, seed=1)


def seconds_on(workers):
    """The size of the pool is fixed for the life of a process, so each needs its own."""
    environment = os.environ | {"QUARZEN_NUM_THREADS": str(workers)}
    return float(subprocess.check_output([sys.executable, __file__], env=environment))


def ratios():
    one_task = search(1)
    # A candidate counts in full, also if it has lost before its last wavelength.
    units = one_task() * (len(MIRRORS) + len(SPACERS)) * DETUNING.size
    speed = times_y(one_task, units)
    yield Ratio("filter_optimize, one worker, x Y per block and wavelength", speed, 20)
    yield Ratio("filter_optimize, 64 tasks, 8 workers against 1", seconds_on(1) / seconds_on(8), 5)


if __name__ == "__main__":
    print(*best_times(search(64), rounds=5))
