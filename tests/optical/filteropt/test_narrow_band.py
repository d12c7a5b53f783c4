"""A real filter: quarter-wave mirrors and half-wave spacers, checked against the optical engine."""

import numpy as np
import pytest

from quarzen.optical import filter_optimize
from stacks import S, Stack

CENTRE, HIGH, LOW, SUBSTRATE = 550.0, 2.35, 1.46, 1.52
WAVELENGTHS = np.linspace(530.0, 570.0, 161)
NONE, ABOVE, BELOW = 0, 1, 2


def layer_matrix(n, d):
    phase = 2 * np.pi * n * d / WAVELENGTHS
    cos, sin = np.cos(phase) + 0j, np.sin(phase) + 0j
    return np.array([[cos, 1j * sin / n], [1j * n * sin, cos]])


def table(layers):
    """Each entry the product of its layers, the first of which lies on the substrate."""
    blocks = []
    for stack in layers:
        product = layer_matrix(1.0, 0.0)
        for n, d in stack:
            product = np.einsum("ijw,jkw->ikw", layer_matrix(n, d), product)
        blocks.append(product.reshape(4, -1))
    return np.array(blocks)


def quarter_waves(first, count):
    pair = (first, HIGH if first == LOW else LOW)
    return [(n, CENTRE / 4 / n) for n in (pair[k % 2] for k in range(count))]


def half_waves(n, order):
    return [(n, order * CENTRE / 2 / n)]


def layers(mirrors, spacers):
    """The films of a design from the substrate out, high and low alternating throughout."""
    films = []
    for k, count in enumerate(mirrors):
        films += quarter_waves(HIGH if len(films) % 2 == 0 else LOW, count)
        if k == len(spacers):
            break
        films += half_waves(HIGH if len(films) % 2 == 0 else LOW, spacers[k])
    return films


def targets():
    offset = np.abs(WAVELENGTHS - CENTRE)
    values = np.where(offset <= 1.0, 1.0, 0.01)
    tolerances = np.where(offset <= 1.0, 0.05, np.where(offset >= 6.0, 0.01, np.inf))
    qualifiers = np.where(offset <= 1.0, NONE, BELOW).astype(np.uint8)
    return values, tolerances, qualifiers


def merit_from_the_engine(mirrors, spacers):
    n, d = zip(*layers(mirrors, spacers))
    stack = Stack(n, d, substrate=SUBSTRATE, wavelengths=tuple(WAVELENGTHS), angles=(0.0,), pol=S)
    transmittance = stack.computed().get_spectral(0x10)
    values, tolerances, qualifiers = targets()
    miss = transmittance - values
    miss[(qualifiers == ABOVE) & (miss > 0) | (qualifiers == BELOW) & (miss < 0)] = 0
    return np.sqrt(np.mean((miss / tolerances) ** 2))


def test_the_search_improves_a_three_cavity_filter_as_the_engine_measures_it():
    max_mirror, max_spacer = 12, 6
    tables = {
        f"mirror_{side}": table([quarter_waves(first, l) for l in range(max_mirror + 1)])
        for side, first in (("h", HIGH), ("l", LOW))
    } | {
        f"spacer_{side}": table([half_waves(n, s) for s in range(max_spacer + 1)])
        for side, n in (("h", HIGH), ("l", LOW))
    }
    values, tolerances, qualifiers = targets()
    start = [3, 4, 4, 3], [1, 1, 1]
    reports = []
    filter_optimize(
        **tables,
        eff_na=np.ones(WAVELENGTHS.size, complex),
        eff_ns=np.full(WAVELENGTHS.size, SUBSTRATE, complex),
        target_values=values,
        target_tolerances=tolerances,
        target_qualifiers=qualifiers,
        init_mirrors=start[0],
        init_spacers=start[1],
        symmetrical_mirrors=True,
        symmetrical_cavities=True,
        max_spacer=max_spacer,
        n_tasks=8,
        seed=11,
        on_solution=lambda *found: reports.append(found),
    )

    assert reports[0][:2] == start
    mirrors, spacers, merit = min(reports, key=lambda report: report[2])
    assert merit < reports[0][2] / 5
    assert len(spacers) == 3 and mirrors == mirrors[::-1] and spacers == spacers[::-1]
    for mirrors, spacers, merit in (reports[0], (mirrors, spacers, merit)):
        assert merit == pytest.approx(merit_from_the_engine(mirrors, spacers), rel=1e-9, abs=0)
