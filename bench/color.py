"""The colour library beside scikit-image and NumPy, its use of the pool, and the import."""

import os
import subprocess
import sys

import numpy as np
from quarzen import color
from skimage.color import deltaE_ciede2000
from yardstick import Ratio, speedup

D65 = np.array([0.31271, 0.32902])

CRI_BATCH = """
import timeit
import numpy as np
from quarzen import color
grid, lamp = color.standard_wavelengths(), color.blackbody_spectrum(4000)
rows = np.random.default_rng(0).uniform(0.5, 1, (2000, 401))
batch = lambda: color.calculate_cri_with_light_source(grid, rows, lamp)
print(min(timeit.repeat(batch, number=1, repeat=20)))
"""

IMPORT = """
from time import perf_counter
start = perf_counter()
import {}
print(perf_counter() - start)
"""


def seconds_in_new_process(script, **settings):
    """The best of what `script` prints. Pool settings and imports take effect once per process."""
    command, environment = [sys.executable, "-c", script], os.environ | settings
    return min(float(subprocess.check_output(command, env=environment)) for _ in range(3))


def single_colors():
    first, second = np.array([50.0, 20.0, 30.0]), np.array([52.0, 18.0, 33.0])
    grid, lamp, xy = color.standard_wavelengths(), color.blackbody_spectrum(4000), D65 + 0.05
    for name, call, target in [
        ("delta_e_cie2000", lambda: color.delta_e_cie2000(first, second), 100),
        ("xyz_to_cielab", lambda: color.xyz_to_cielab(first, D65), 100),
        ("calculate_cri", lambda: color.calculate_cri(grid, lamp), 1),
        ("dominant_wavelength", lambda: color.dominant_wavelength(xy, D65, 1), 1),
    ]:
        measured = speedup(call, lambda: deltaE_ciede2000(first, second))
        yield Ratio(f"{name}, times as fast as one CIEDE2000 of scikit-image", measured, target)


def tristimulus_batch():
    samples = np.random.default_rng(0).random((10_000, 401))
    lamp, cmfs = color.blackbody_spectrum(4000), np.array(color.cmf_xyz(1))[:, 20:421]
    weights = (lamp * cmfs).T
    measured = speedup(
        lambda: color.sample_to_xyz_batch(samples, lamp, *cmfs, 1), lambda: samples @ weights
    )
    return Ratio("sample_to_xyz_batch of 10,000 rows, times as fast as NumPy's @", measured, 1)


def ratios():
    yield from single_colors()
    yield tristimulus_batch()
    one, eight = (seconds_in_new_process(CRI_BATCH, QUARZEN_NUM_THREADS=n) for n in "18")
    yield Ratio("CRI of 2000 rows, times as fast on 8 workers as on 1", one / eight, 5)
    ours, numpy = (seconds_in_new_process(IMPORT.format(name)) for name in ("quarzen", "numpy"))
    yield Ratio("import quarzen, as a fraction of import numpy", ours / numpy, 0.1, at_most=True)
