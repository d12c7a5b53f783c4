"""The passes of PyKoraProps, through Python, on one thread."""

import numpy as np
from quarzen.optical import PyKoraProps

import yardstick as w
from yardstick import LAYER_POINTS, N_POINTS, Ratio, speedup, times_y

REFL = 0x20


def spectrum(index):
    return np.full(w.WAVELENGTHS.size, index, complex)


def stack(absorbing=False, n_layers=w.N_LAYERS):
    materials = np.concatenate([spectrum(n) for n in w.indices(absorbing)])
    props = PyKoraProps(
        w.WAVELENGTHS, np.array([w.ANGLE]), 2, spectrum(w.AMBIENT), spectrum(w.SUBSTRATE),
        materials, 2, np.arange(n_layers) % 2, w.thicknesses(n_layers),
    )  # fmt: skip
    props.forward(False)
    props.calc_m_left_right()
    return props


def rugate(n_slices, layers=(50,)):
    props = stack()
    for layer in layers:
        props.set_rugate_layer(layer, spectrum(2.35), spectrum(1.46), 1, n_slices)
        props.set_rugate_fractions(layer, np.linspace(0, 1, n_slices))
    return props


def forward_passes():
    for name, absorbing, alone, with_jacobian in ("W", False, 30, 10), ("absorbing W", True, 15, 5):
        p = stack(absorbing)
        speed = times_y(lambda: (p.forward(False), p.get_spectral(REFL)), absorbing=absorbing)
        yield Ratio(f"forward + R on {name}, x Y", speed, alone)
        speed = times_y(lambda: (p.forward(True), p.get_spectral_deriv(REFL)), absorbing=absorbing)
        yield Ratio(f"forward + Jacobian of R on {name}, x Y", speed, with_jacobian)

    p, tall = stack(), stack(n_layers=2000)
    yield Ratio("forward with derivatives, x Y", times_y(lambda: p.forward(True)), 12)
    growth = speedup(lambda: p.forward(True), lambda: tall.forward(True)) / 20
    yield Ratio("  time per layer-point, 2000 layers over 100", growth, 3, at_most=True)
    growth = speedup(*(lambda p=p: p.update_single_layer(50, 80) for p in (p, tall)))
    yield Ratio("update_single_layer, time with 2000 layers over 100", growth, 1.5, at_most=True)


def graded_layers():
    inhomogeneous = stack()
    inhomogeneous.set_inhomogeneities(np.full(w.N_LAYERS, 0.05))
    inhomogeneous.set_factor_inh(True)
    for name, p in ("inhomogeneous", inhomogeneous), ("rugate", rugate(20, range(w.N_LAYERS))):
        speed = times_y(lambda: p.forward(False), 20 * LAYER_POINTS)
        yield Ratio(f"forward with {name} layers, x Y per sublayer-point", speed, 3)

    few, many = (lambda p=rugate(n): p.get_drugate_spectral_deriv(50, REFL) for n in (50, 500))
    growth = speedup(few, many) / 10
    yield Ratio("rugate derivatives, time per slice, 500 slices over 50", growth, 3, at_most=True)


def other_derivatives():
    p = stack()
    yield Ratio("GD and GDD, x Y", times_y(lambda: p.compute_gd_gdd(False)), 2)
    yield Ratio("GD and GDD with derivatives, x Y", times_y(lambda: p.compute_gd_gdd(True)), 1)
    yield Ratio("forward_ri_deriv, x Y", times_y(p.forward_ri_deriv), 2)
    depths = list(np.linspace(p.thicknesses[:50].sum(), p.thicknesses[:51].sum(), 50))
    candidate = spectrum(1.46)
    speed = times_y(lambda: p.get_v_spechar(50, depths, candidate, REFL), 50 * N_POINTS)
    yield Ratio("needle at 50 depths, x Y per depth-point", speed, 8)


def ratios():
    for group in forward_passes, graded_layers, other_derivatives:
        yield from group()
