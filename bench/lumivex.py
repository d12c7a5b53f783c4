"""The native library on stack W, in S light, called through ctypes."""

import ctypes
from pathlib import Path

import numpy as np

import yardstick as w
from yardstick import Ratio

LIBRARY = ctypes.CDLL(Path(__file__).parents[1] / "build/host/src/Lumivex/libLumivex.so")
ALPHA = w.AMBIENT * np.sin(np.radians(w.ANGLE))
N_WAVELENGTHS = w.WAVELENGTHS.size


def bound(name, *arguments):
    """A call of one export. An array is passed as a pointer, a list of them as an array of such."""

    def convert(value):
        if isinstance(value, list):
            table = (ctypes.c_void_p * len(value))(*(array.ctypes.data for array in value))
            table.keep_alive = value
            return table
        if isinstance(value, np.ndarray):
            return value.ctypes.data_as(ctypes.c_void_p)
        return ctypes.c_double(value) if isinstance(value, float) else value

    function, converted = getattr(LIBRARY, name), [convert(value) for value in arguments]
    return lambda: function(*converted)


def medium(index, n_wavelengths=N_WAVELENGTHS):
    """The index and the admittance of a medium at every wavelength."""
    ri = np.full(n_wavelengths, index, complex)
    return ri, np.sqrt(ri**2 - ALPHA**2)


def stack(n_wavelengths, n_layers, absorbing):
    """The six arguments with which most exports begin."""
    materials = [medium(index, n_wavelengths) for index in w.indices(absorbing)]
    ri, eff_n = zip(*(materials[j % 2] for j in range(n_layers)))
    wavelengths = np.linspace(w.WAVELENGTHS[0], w.WAVELENGTHS[-1], n_wavelengths)
    return n_wavelengths, n_layers, wavelengths, w.thicknesses(n_layers), list(ri), list(eff_n)


def outer_media():
    return medium(w.AMBIENT, 1)[1], medium(w.SUBSTRATE)[1]


def planes(count, rows=1):
    return [np.full((rows, N_WAVELENGTHS), 0.5 + 0.1j) for _ in range(count)]


def real_n_simd(n_layers, derivatives):
    layers = stack(N_WAVELENGTHS, n_layers, absorbing=False)
    props = planes(4) + planes(3, n_layers)
    return bound("update_koraprops_real_n_simd", *layers, *outer_media(), ALPHA, props, derivatives)


def calc_m(n_wavelengths):
    layers = stack(n_wavelengths, w.N_LAYERS, absorbing=True)
    return bound("calc_M", *layers, ALPHA, np.empty((4, n_wavelengths), complex))


def needle(n_z):
    host, material = map(medium, w.indices(absorbing=False))
    sides = (*planes(2, rows=4), *host, material[0], np.linspace(0.0, 100.0, n_z), material[1])
    light = (ALPHA, w.WAVELENGTHS, *outer_media(), *planes(4))
    return bound("calc_v_t_tau", N_WAVELENGTHS, n_z, *sides, *light, *planes(3, n_z))


def gain_of_eight_threads(call):
    def time_with(n_threads):
        LIBRARY.init(n_threads)
        return w.best_times(call, rounds=5)[0]

    eight, one = np.min([(time_with(8), time_with(1)) for _ in range(5)], axis=0)
    return one / eight


def ratios():
    layer_points = w.N_LAYERS * N_WAVELENGTHS
    yield Ratio(
        "update_koraprops_real_n_simd, x Y",
        w.times_y(real_n_simd(w.N_LAYERS, False), layer_points),
        12,
    )
    yield Ratio(
        "  with derivatives, cost per layer at 1000 layers over that at 100",
        w.speedup(real_n_simd(100, True), real_n_simd(1000, True)) / 10,
        3,
        at_most=True,
    )
    yield Ratio(
        "calc_M, absorbing, x Y",
        w.times_y(calc_m(N_WAVELENGTHS), layer_points, absorbing=True),
        1.5,
    )
    yield Ratio(
        "calc_M at 20,000 wavelengths, 8 threads over 1", gain_of_eight_threads(calc_m(20_000)), 5
    )
    yield Ratio(
        "calc_v_t_tau at 50 depths, all three amplitudes, x Y",
        w.times_y(needle(50), 50 * N_WAVELENGTHS),
        8,
    )
