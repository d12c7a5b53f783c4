"""The spectrum of a quarter-wave mirror."""

import numpy as np
from quarzen.optical import PyKoraProps

REFL = 0x20
wavelengths = np.linspace(400, 800, 21)
air, glass, high, low = (np.full(wavelengths.size, n, complex) for n in (1.0, 1.52, 2.35, 1.46))
mirror = PyKoraProps(
    wavelengths, np.zeros(1), 0, air, glass, np.concatenate([high, low]), 2,
    [0, 1] * 6 + [0], [550 / 4 / 2.35, 550 / 4 / 1.46] * 6 + [550 / 4 / 2.35],
)  # fmt: skip
mirror.forward(False)
for wavelength, reflectance in zip(wavelengths, mirror.get_spectral(REFL)):
    print(f"{wavelength:4.0f} nm {reflectance:8.3%} {'#' * round(50 * reflectance)}")
