"""Coatings for the optical tests, each with a plain reference for what it should do."""

import dataclasses
import enum

import numpy as np
from quarzen.optical import PyKoraProps

S, P, A = 0, 1, 2

Code = enum.IntEnum(
    "Code",
    dict(Psi=1, Delta=2, DeltaF=3, TanPsi=4, CosDelta=5, Merit=8, EField=9, AdRe=10, AdIm=11)
    | dict(Trans=0x10, Refl=0x20, BRefl=0x40, Absorp=0x80, UDT=0x8000, PDT=0x10010)
    | {
        quantity + beam: 0x100 << q | 0x10 << b
        for q, quantity in enumerate(["P", "DP", "GD", "GDD", "OD", "DB", "Diab"])
        for b, beam in enumerate(["T", "R", "BR"])
    },
)
POWERS = [Code.Trans, Code.Refl, Code.BRefl, Code.Absorp]
PHASES = [Code.PT, Code.PR, Code.PBR]


@dataclasses.dataclass(frozen=True)
class Stack:
    """Every layer has a material of its own, so that each index can be varied alone."""

    indices: tuple
    thicknesses: tuple
    ambient: complex = 1.0
    substrate: complex = 1.52
    wavelengths: tuple = (430.0, 480.0, 550.0, 610.0, 700.0)
    angles: tuple = (20.0, 55.0)
    pol: int = A

    def but(self, **changes):
        return dataclasses.replace(self, **changes)

    def spectrum(self, index):
        return np.full(len(self.wavelengths), index, complex)

    def arguments(self):
        return dict(
            wavelengths=np.array(self.wavelengths, float),
            angles_deg=np.array(self.angles, float),
            pol=self.pol,
            ambient_ri=self.spectrum(self.ambient),
            substrate_ri=self.spectrum(self.substrate),
            material_ri=np.array([self.spectrum(n) for n in self.indices], complex).ravel(),
            n_materials=len(self.indices),
            layer2material=range(len(self.indices)),
            thicknesses=self.thicknesses,
        )

    def build(self):
        return PyKoraProps(**self.arguments())

    def computed(self, derivatives=False):
        props = self.build()
        props.forward(derivatives)
        return props

    def points(self):
        """Whether P, the angle and the wavelength's index, in the order of the points."""
        pols = [False, True] if self.pol == A else [self.pol == P]
        return [(p, a, w) for p in pols for a in self.angles for w in range(len(self.wavelengths))]

    def airy(self, math=np, number=complex):
        """Rows t, tau, btau, bt and T, by summing the echoes film by film: no matrices."""
        return np.array([self._airy(*point, math, number) for point in self.points()], complex).T

    def _airy(self, p, angle, w, math, number):
        alpha = number(self.spectrum(self.ambient)[0]).real * math.sin(math.pi * angle / 180)
        n = [number(self.spectrum(n)[w]) for n in (self.substrate, *self.indices, self.ambient)]
        q = [math.sqrt(n * n - alpha * alpha) for n in n]
        q = [-q if q.imag > 0 else q for q in q]
        eta = [n * n / q if p else q for n, q in zip(n, q)]
        k0 = 2 * math.pi / self.wavelengths[w]
        crossing = [math.exp(-1j * k0 * q * d) for q, d in zip(q[1:], self.thicknesses)]

        def build_up(eta, crossing):
            t, r = 1, 0
            for inner, outer, way in zip(eta, eta[1:], [1, *crossing]):
                face, echo = (outer - inner) / (outer + inner), r * way * way
                t, r = t * way * (1 + face) / (1 + face * echo), (face + echo) / (1 + face * echo)
            return t, r

        (t, tau), (bt, btau) = build_up(eta, crossing), build_up(eta[::-1], crossing[::-1])
        return t, tau, btau, bt, abs(t) ** 2 * eta[0].real / eta[-1].real


LOSSLESS = Stack((2.35, 1.46, 2.1, 1.38, 1.9), (58.0, 131.0, 17.0, 96.0, 74.0))
ABSORBING = LOSSLESS.but(
    indices=(2.35 - 0.02j, 1.46, 0.9 - 3.1j, 1.38 - 0.003j, 1.9),
    substrate=np.linspace(1.55, 1.5, 5) - 1e-3j,
)
# A prism, a gap of air in which the wave is evanescent, and glass again.
FRUSTRATED = Stack((2.0, 1.0, 1.7), (40.0, 90.0, 60.0), ambient=1.52, angles=(50.0, 62.0))
STACKS = dict(lossless=LOSSLESS, absorbing=ABSORBING, frustrated=FRUSTRATED)


def read(props, code):
    """A copy, since the object overwrites the array that it hands out."""
    return props.get_spectral(code).copy()


def replaced(values, index, value):
    return (*values[:index], value, *values[index + 1 :])
