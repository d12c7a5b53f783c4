"""Codes, adders with defaults, and a design whose spectra have closed-form derivatives."""

import numpy as np

from derivatives import assert_close, check_derivative
from quarzen.optical import PyMeritEvaluator

T, R = 0x10, 0x20
NONE, ABOVE, BELOW, RANGE = range(4)
BLANK, COLOR_ABOVE, COLOR_BELOW, ANCHORED, REGION = range(5)
CHROMATICITIES, TRISTIMULUS, LAB, LCHAB, YUV1960, YUV1976, LUV, CHSUV, HUNTER = range(9)
WHITE = (0.95047, 1.0, 1.08883)
NO_LAYERS = np.zeros(0)

N_POINTS, N_PARAMS = 37, 4
THICKNESSES = np.array([0.3, 1.1, 0.7, 1.6])

_rng = np.random.default_rng(5)
XYZ_WEIGHTS = (_rng.uniform(0, 200 / N_POINTS, (3, N_POINTS)) * [[1.2], [1.0], [0.6]]).ravel()
_COUPLING = {code: _rng.normal(size=(N_PARAMS, N_POINTS)) for code in (T, R)}


def spectra_at(d):
    return {code: 0.5 + 0.4 * np.sin(d @ a) for code, a in _COUPLING.items()}


def derivs_at(d):
    return {code: (0.4 * np.cos(d @ a) * a).ravel() for code, a in _COUPLING.items()}


def reals(*values):
    return np.array(values, dtype=float)


class Evaluator(PyMeritEvaluator):
    """Each adder returns the evaluator, and has a default for what a test does not care about."""

    def __new__(cls, n_params=N_PARAMS):
        return super().__new__(cls, N_POINTS, n_params)

    def conventional(self, values, upper=0.0, tolerance=1.0, qualifier=NONE, weight=1.0, code=T):
        n = len(values)
        lists = (np.full(n, item, float) for item in (values, upper, tolerance))
        self.add_conventional_target(code, *lists, np.full(n, qualifier, np.uint8), weight)
        return self

    def integral(self, weights, value=0, upper=0, tolerance=1, qualifier=NONE, weight=1, code=T):
        self.add_integral_target(code, reals(*weights), value, upper, tolerance, qualifier, weight)
        return self

    def stress(self, factors, value=0, upper=0, tolerance=1, qualifier=NONE, weight=1):
        self.add_stress_target(reals(*factors), value, upper, tolerance, qualifier, weight)
        return self

    def color(self, space, component, value=0, tolerance=1, qualifier=BLANK, weight=1, code=T, *,
              weights=XYZ_WEIGHTS, second=None, white=WHITE, anchor=None):  # fmt: skip
        self.add_color_target(code, reals(*weights), space, component, second, value, tolerance,
                              qualifier, white, weight, anchor)  # fmt: skip
        return self


def mixed_evaluator():
    """Every kind of target under every qualifier, both met and missed."""
    ramp = np.linspace(0.3, 0.6, N_POINTS)
    evaluator = Evaluator()
    evaluator.set_weights(2.0, 0.5, 0.25, 3.0)
    evaluator.conventional(ramp, ramp + 0.1, ramp / 2, np.arange(N_POINTS) % 4, 1.5)
    evaluator.conventional(ramp[::-1], tolerance=0.2, weight=0.7, code=R)
    for qualifier in range(4):
        for low in (-1.0, 0.2, 1.0):
            bounds = low, low + 0.5, 0.3, qualifier, 1.5 + low
            evaluator.integral(ramp / ramp.sum(), *bounds, code=R)
            evaluator.stress([0.2, -0.1, 0.5], *bounds)
    evaluator.color(LUV, 1, tolerance=9, qualifier=REGION, second=2, weight=2)
    evaluator.add_color_polygon(0, [(0, 0), (30, 5), (10, 40)])
    evaluator.color(LAB, 2, 4, 12, ANCHORED, 0.5, R, anchor=(30, 35, 40))
    evaluator.color(TRISTIMULUS, 1, 90, 15, COLOR_ABOVE)
    evaluator.color(TRISTIMULUS, 1, 90, 15, COLOR_BELOW)
    return evaluator


def check_all_derivatives(evaluator):
    """The Jacobian and the gradient agree with differences, and so with each other."""
    d = THICKNESSES
    arguments = spectra_at(d), derivs_at(d), d
    gradient = evaluator.compute_gradient(*arguments)
    jacobian = evaluator.compute_jacobian(*arguments).reshape(evaluator.n_residuals, N_PARAMS)
    check_derivative(lambda x: evaluator.compute_residuals(spectra_at(x), x), d, jacobian.T)
    check_derivative(lambda x: evaluator.compute_merit(spectra_at(x), x) ** 2, d, gradient)
    assert_close(gradient, jacobian.T @ evaluator.compute_residuals(spectra_at(d), d), 1e-12)
