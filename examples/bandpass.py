"""Designs a three-cavity band-pass filter, 8 nm wide at 1064 nm, with `filter_optimize`.

Run it with `./dev python examples/bandpass.py`.
"""

import numpy as np
from numpy.typing import NDArray

from quarzen.optical import PyKoraProps, filter_optimize

CENTRE = 1064.0  # nm
HIGH, LOW = 0, 1
INDICES = np.array([2.1, 1.45], dtype=np.complex128)  # tantala, silica
GLASS = 1.52  # on both sides: the filter is cemented
TRANS = 0x10
ABOVE, BELOW = 1, 2

DETUNING = np.concatenate([np.arange(-30, -9), np.linspace(-4, 4, 33), np.arange(10, 31)])  # nm
PASSBAND = np.abs(DETUNING) <= 4


def coating(quarter_waves: list[int], first: int = HIGH) -> PyKoraProps:
    """Computes layers of alternating materials, each so many quarter waves thick."""
    materials = [(first + layer) % 2 for layer in range(len(quarter_waves))]
    thicknesses = [q * CENTRE / 4 / INDICES[m].real for q, m in zip(quarter_waves, materials)]
    glass = np.full(DETUNING.size, GLASS, dtype=np.complex128)
    props = PyKoraProps(
        wavelengths=CENTRE + DETUNING,
        angles_deg=np.zeros(1),
        pol=0,
        ambient_ri=glass,
        substrate_ri=glass,
        material_ri=np.repeat(INDICES, DETUNING.size),
        n_materials=2,
        layer2material=materials,
        thicknesses=thicknesses,
    )
    props.forward(False)
    return props


def table(blocks: list[list[int]], first: int) -> NDArray[np.complex128]:
    return np.array([coating(block, first).get_total_m() for block in blocks])


def layers(mirrors: list[int], spacers: list[int]) -> list[int]:
    """Spells a design out: a mirror counts quarter-wave layers, a spacer half waves."""
    quarter_waves = [1] * mirrors[0]
    for spacer, mirror in zip(spacers, mirrors[1:]):
        quarter_waves += [2 * spacer] + [1] * mirror
    return quarter_waves


def search(mirrors: list[int], spacers: list[int]) -> tuple[float, list[int], list[int]]:
    """The best merit that 64 descents from this design reach, with its mirrors and spacers."""
    mirror_blocks = [[1] * count for count in range(26)]
    spacer_blocks = [[2 * order] for order in range(9)]
    bare = coating([])
    found: list[tuple[float, list[int], list[int]]] = []
    filter_optimize(
        mirror_h=table(mirror_blocks, HIGH),
        mirror_l=table(mirror_blocks, LOW),
        spacer_h=table(spacer_blocks, HIGH),
        spacer_l=table(spacer_blocks, LOW),
        eff_na=bare.eff_na,
        eff_ns=bare.eff_ns,
        target_values=np.where(PASSBAND, 0.99, 0.005),
        target_tolerances=np.where(PASSBAND, 0.01, 0.005),
        target_qualifiers=np.where(PASSBAND, ABOVE, BELOW).astype(np.uint8),
        init_mirrors=mirrors,
        init_spacers=spacers,
        symmetrical_mirrors=False,
        symmetrical_cavities=False,
        max_spacer=len(spacer_blocks) - 1,
        n_tasks=64,
        seed=1,
        on_solution=lambda mirrors, spacers, merit: found.append((merit, mirrors, spacers)),
    )
    return min(found)  # Not the last: the threads may report out of order.


def describe(title: str, mirrors: list[int], spacers: list[int]) -> None:
    transmittance = coating(layers(mirrors, spacers)).get_spectral(TRANS)
    print(f"{title}: mirrors {mirrors}, spacers {spacers}")
    print(f"  T >= {transmittance[PASSBAND].min():.2%} within 4 nm of {CENTRE:g} nm")
    print(f"  T <= {transmittance[~PASSBAND].max():.2%} from 10 to 30 nm away")


if __name__ == "__main__":
    start = [5, 11, 11, 5], [1, 1, 1]
    describe("Start", *start)
    merit, mirrors, spacers = search(*start)
    describe(f"Found, with merit {merit:.4f}", mirrors, spacers)
