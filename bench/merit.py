"""The merit evaluator against the same sums in NumPy."""

import numpy as np
from yardstick import Ratio, speedup

from quarzen.optical import PyMeritEvaluator

N_PARAMS, N_POINTS = 100, 2000
TRANS = 0x10


def ratios():
    rng = np.random.default_rng(1)
    spectrum, targets, tolerances = rng.uniform(0.1, 1.0, (3, N_POINTS))
    derivatives = rng.normal(size=(N_PARAMS, N_POINTS))
    spectra, derivs = {TRANS: spectrum}, {TRANS: derivatives.ravel()}
    thicknesses = np.ones(N_PARAMS)

    evaluator = PyMeritEvaluator(N_POINTS, N_PARAMS)
    two_sided = np.zeros(N_POINTS, np.uint8)
    evaluator.add_conventional_target(TRANS, targets, targets, tolerances, two_sided, 1.0)

    def gradient():
        return evaluator.compute_gradient(spectra, derivs, thicknesses)

    def numpy_gradient():
        residuals = (spectrum - targets) / tolerances
        return 2 / N_POINTS * (derivatives @ (residuals / tolerances))

    np.testing.assert_allclose(gradient(), numpy_gradient(), atol=1e-12)
    yield Ratio(
        f"compute_gradient, {N_PARAMS} parameters x {N_POINTS} points: time / NumPy's",
        1 / speedup(gradient, numpy_gradient),
        1.5,
        at_most=True,
    )
