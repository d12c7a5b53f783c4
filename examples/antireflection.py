"""Designs a broadband anti-reflection coating on glass by the needle method.

Starting from one layer, it inserts a thin layer wherever that helps most, refines all thicknesses,
and repeats. Run it with `./dev demo`; its one argument is the file for the plot.
"""

import dataclasses
import itertools
import sys

import numpy as np
from matplotlib.figure import Figure
from numpy.typing import NDArray
from scipy.optimize import least_squares

from quarzen import color
from quarzen.optical import PyKoraProps, PyMeritEvaluator, compute_ash, compute_bare_back_refl

Reals = NDArray[np.float64]

# Cauchy coefficients: n = A + B / (wavelength in µm)².
AIR, GLASS = (1.0, 0.0), (1.5046, 0.0042)
MATERIALS = {"MgF2": (1.3734, 0.0016), "Ta2O5": (2.0400, 0.0260)}
GLASS_THICKNESS = 2.0  # mm

BAND = np.linspace(420, 680, 66, dtype=np.float64)  # nm
GOAL = 0.002  # Mean reflectance.
THINNEST = 3.0  # nm; a plant cannot deposit less.
MOST_STEPS = 12

S, REFL = 0, 0x20
CIE_1931 = 1


def index(cauchy: tuple[float, float], wavelengths: Reals) -> NDArray[np.complex128]:
    return np.asarray(cauchy[0] + cauchy[1] / (wavelengths / 1000) ** 2, dtype=np.complex128)


@dataclasses.dataclass(frozen=True)
class Layer:
    material: str
    thickness: float  # nm


Design = list[Layer]  # From the glass outwards.


def coating(design: Design, wavelengths: Reals = BAND) -> PyKoraProps:
    props = PyKoraProps(
        wavelengths=wavelengths,
        angles_deg=np.zeros(1),
        pol=S,
        ambient_ri=index(AIR, wavelengths),
        substrate_ri=index(GLASS, wavelengths),
        material_ri=np.ravel([index(cauchy, wavelengths) for cauchy in MATERIALS.values()]),
        n_materials=len(MATERIALS),
        layer2material=[list(MATERIALS).index(layer.material) for layer in design],
        thicknesses=[layer.thickness for layer in design],
    )
    props.forward(False)
    return props


def reflectance(design: Design, wavelengths: Reals = BAND) -> Reals:
    return coating(design, wavelengths).get_spectral(REFL)


def merit_function(design: Design) -> PyMeritEvaluator:
    """Asks for no reflection anywhere in the band, with a tolerance of 0.1 %."""
    evaluator = PyMeritEvaluator(BAND.size, len(design))
    zeros = np.zeros(BAND.size)
    evaluator.add_conventional_target(REFL, zeros, zeros, zeros + 0.001, zeros.astype(np.uint8), 1)
    return evaluator


def refine(design: Design) -> Design:
    """The nearest optimum of the thicknesses, without the layers that have grown too thin."""
    props, evaluator = coating(design), merit_function(design)

    def spectra(thicknesses: Reals, with_derivatives: bool) -> dict[int, Reals]:
        props.update_thicknesses(thicknesses)
        props.forward(with_derivatives)
        return {REFL: props.get_spectral(REFL)}

    def residuals(d: Reals) -> Reals:
        return evaluator.compute_residuals(spectra(d, False), d)

    def jacobian(d: Reals) -> Reals:
        values, derivs = spectra(d, True), {REFL: props.get_spectral_deriv(REFL)}
        return evaluator.compute_jacobian(values, derivs, d).reshape(-1, d.size)

    best = least_squares(residuals, props.thicknesses, jacobian, bounds=(0, np.inf)).x
    kept = [Layer(layer.material, d) for layer, d in zip(design, best) if d >= THINNEST]
    runs = itertools.groupby(kept, lambda layer: layer.material)
    merged = [Layer(material, sum(layer.thickness for layer in run)) for material, run in runs]
    return merged if len(merged) == len(design) else refine(merged)


def insert_needle(design: Design) -> Design:
    """Adds a thin layer at the depth at which the merit falls fastest."""
    props, evaluator = coating(design), merit_function(design)
    props.calc_m_left_right()
    spectra = {REFL: props.get_spectral(REFL)}
    candidates = []
    for at, host in enumerate(design):
        (guest,) = MATERIALS.keys() - {host.material}
        heights = np.linspace(0, host.thickness, 50)
        depths = heights + props.thicknesses[:at].sum()
        change = props.get_v_spechar(at, list(depths), index(MATERIALS[guest], BAND), REFL)
        slopes = evaluator.compute_needle_sensitivity(spectra, {REFL: change}, depths.size)
        candidates.append((slopes.min(), at, heights[slopes.argmin()], guest))

    _, at, height, guest = min(candidates)
    below = Layer(design[at].material, height)
    above = Layer(design[at].material, design[at].thickness - height)
    return design[:at] + [below, Layer(guest, THINNEST), above] + design[at + 1 :]


def synthesise(design: Design) -> Design:
    for step in range(MOST_STEPS + 1):
        design = refine(insert_needle(design) if step else design)
        mean = reflectance(design).mean()
        print(f"step {step:2}: {len(design):2} layers, mean R {mean:.3%}")
        if mean < GOAL:
            break
    return design


def with_back_side(design: Design) -> Reals:
    """The reflectance of a pane that is coated on the front only."""
    props, glass = coating(design), index(GLASS, BAND)
    back = compute_bare_back_refl(glass, index(AIR, BAND), props.alpha, False, BAND.size)
    survival = compute_ash(BAND, glass, props.alpha, GLASS_THICKNESS, BAND.size)
    return props.combine_backside(1 - back, back, back, survival)[1]


def residual_colour(design: Design) -> str:
    """The colour of the reflection of a 6500 K source."""
    source, matching = color.blackbody_spectrum(6500), color.cmf_xyz(CIE_1931)
    assert matching is not None
    sample = reflectance(design, color.standard_wavelengths())
    xyz = np.array(color.sample_to_xyz(sample, source, *matching, 1.0))
    white = np.array(color.get_blackbody_xy(6500, CIE_1931))
    return "L* = {:.1f}, a* = {:.1f}, b* = {:.1f}".format(*color.xyz_to_cielab(xyz, white))


def plot(before: Design, after: Design, path: str) -> None:
    wavelengths = color.standard_wavelengths()
    figure = Figure(figsize=(7, 3.5), layout="constrained")
    axes = figure.subplots()
    axes.axvspan(BAND[0], BAND[-1], color="0.94")
    for label, design in zip(["bare glass", "before", "after"], [Design(), before, after]):
        axes.plot(wavelengths, 100 * reflectance(design, wavelengths), label=label)
    axes.set(xlabel="Wavelength (nm)", ylabel="Reflectance (%)", xlim=(380, 780), ylim=(0, 6))
    axes.legend(loc="upper center", ncols=3, frameon=False)
    figure.savefig(path, dpi=110)


if __name__ == "__main__":
    start = [Layer("MgF2", 300.0)]
    final = synthesise(start)

    print("\nlayer  material  thickness")
    for number, layer in enumerate(final):
        print(f"{number:5}  {layer.material:8}  {layer.thickness:6.1f} nm")
    print(f"\nMean R from {BAND[0]:g} to {BAND[-1]:g} nm: {reflectance(final).mean():.3%}")
    print(f"With the uncoated back side: {with_back_side(final).mean():.3%}")
    print(f"Residual colour: {residual_colour(final)}")

    plot(start, final, sys.argv[1])
    print(f"Plot: {sys.argv[1]}")
