"""The evaluator at work: an outside optimiser refines a coating that the engine computes."""

from concurrent.futures import ProcessPoolExecutor

import numpy as np
from numpy.testing import assert_allclose, assert_array_equal
from scipy.optimize import least_squares

from derivatives import check_derivative
from optical.merit.samples import Evaluator, R
from stacks import S, Stack

VISIBLE = np.linspace(430.0, 680.0, 51)
BROADBAND = Stack((2.1, 1.38, 2.1, 1.38), (25, 25, 100, 110), wavelengths=VISIBLE, angles=(10,))


class Refinement:
    def __init__(self, props, evaluator):
        self.props, self.evaluator = props, evaluator

    def spectra(self, d, with_derivatives):
        self.props.update_thicknesses(d)
        self.props.forward(with_derivatives)
        return {code: self.props.get_spectral(code) for code in self.evaluator.spechar_ids}

    def residuals(self, d):
        return self.evaluator.compute_residuals(self.spectra(d, False), d)

    def jacobian(self, d):
        spectra = self.spectra(d, True)
        derivs = {code: self.props.get_spectral_deriv(code) for code in spectra}
        return self.evaluator.compute_jacobian(spectra, derivs, d).reshape(-1, d.size)

    def run(self):
        start = self.props.thicknesses
        return least_squares(self.residuals, start, self.jacobian, bounds=(0, np.inf), gtol=1e-14).x


def antireflection(stack):
    evaluator = Evaluator().conventional(np.zeros(len(stack.points())), tolerance=1e-3, code=R)
    return Refinement(stack.build(), evaluator)


def mean_reflectance(stack):
    return np.mean(np.abs(stack.airy()[1]) ** 2)


def test_a_single_layer_becomes_a_quarter_wave():
    stack = Stack((np.sqrt(1.52),), (80.0,), wavelengths=(550.0,), angles=(0.0,), pol=S)
    assert_allclose(antireflection(stack).run(), 550 / 4 / np.sqrt(1.52), rtol=1e-4)


def test_four_layers_become_a_broadband_coating():
    problem = antireflection(BROADBAND)
    start = np.array(BROADBAND.thicknesses, float)
    check_derivative(problem.residuals, start, problem.jacobian(start).T)
    assert mean_reflectance(BROADBAND) > 0.01
    assert mean_reflectance(BROADBAND.but(thicknesses=antireflection(BROADBAND).run())) < 0.002


def test_another_process_finds_the_same_design():
    with ProcessPoolExecutor(1) as pool:
        assert_array_equal(
            pool.submit(antireflection(BROADBAND).run).result(), antireflection(BROADBAND).run()
        )
