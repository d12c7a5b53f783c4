"""Rugate layers against stacks of their slices, and the derivatives by their fractions."""

import re

import mpmath
import numpy as np
import pytest
from numpy.testing import assert_allclose, assert_array_equal

from derivatives import check_derivative
from faults import raises_fault
from stacks import LOSSLESS, PHASES, POWERS, Code, Stack, read

HIGH, LOW = 2.3 - 0.03j, 1.4
FRACTIONS = np.array([0.1, 0.85, 0.5, 0.3])


def bruggeman(f):
    def polarisation(e):
        return f * (HIGH**2 - e) / (HIGH**2 + 2 * e) + (1 - f) * (LOW**2 - e) / (LOW**2 + 2 * e)

    return np.sqrt(complex(mpmath.findroot(polarisation, 3 + 0j)))


def maxwell_garnett(f):
    host, guest = HIGH**2, LOW**2
    return np.sqrt(host + 3 * (1 - f) * host * (guest - host) / (3 * host + f * (guest - host)))


RULES = [
    lambda f: np.sqrt(f * HIGH**2 + (1 - f) * LOW**2),
    bruggeman,
    lambda f: f * HIGH + (1 - f) * LOW,
    maxwell_garnett,
]


def rugate(stack, layer, method=0, fractions=FRACTIONS):
    props = stack.build()
    props.set_rugate_layer(layer, stack.spectrum(HIGH), stack.spectrum(LOW), method, len(fractions))
    props.set_rugate_fractions(layer, fractions)
    props.forward(False)
    props.calc_m_left_right()
    return props


@pytest.mark.parametrize("method", range(4))
def test_a_rugate_layer_is_the_stack_of_its_slices(stack, method):
    slices = stack.but(
        indices=(*map(RULES[method], FRACTIONS), *stack.indices[1:]),
        thicknesses=(stack.thicknesses[0] / 4,) * 4 + stack.thicknesses[1:],
    )
    assert_allclose(rugate(stack, 0, method).get_amplitudes(), slices.airy()[:4], rtol=1e-11)


@pytest.mark.parametrize("method", range(4))
def test_fraction_derivatives(stack, method):
    for layer in 0, 1, len(stack.indices) - 1:
        for code in POWERS + PHASES:
            check_derivative(
                lambda f: read(rugate(stack, layer, method, f), code),
                FRACTIONS,
                rugate(stack, layer, method).get_drugate_spectral_deriv(layer, code),
            )


def test_derivatives_by_the_parameters_of_a_profile():
    jacobian = np.array([[1, 1, 1, 1], [0, -0.5, 0.25, 0]])
    check_derivative(
        lambda x: read(rugate(LOSSLESS, 1, fractions=FRACTIONS + x @ jacobian), Code.Refl),
        [0, 0],
        rugate(LOSSLESS, 1).get_drugate_spectral_deriv_params(1, Code.Refl, jacobian.ravel(), 2),
    )
    with raises_fault("left: 8, right: 12"):
        rugate(LOSSLESS, 1).get_drugate_spectral_deriv_params(1, Code.Refl, jacobian.ravel(), 3)


def test_no_slices_and_unlisted_codes():
    absent = rugate(Stack((2.0,), (50.0,)), 0, fractions=[])
    assert_allclose(absent.get_amplitudes(), Stack((), ()).airy()[:4])
    assert_array_equal(
        absent.get_drugate_spectral_deriv_params(0, 0x20, np.ones(0), 2), np.zeros(40)
    )
    assert_array_equal(rugate(LOSSLESS, 1).get_drugate_spectral_deriv(1, Code.DPT), np.zeros(80))


@pytest.mark.parametrize(
    "value, text",
    [(1.5, "1.5"), (2, "2"), (np.nan, "NaN"), (-np.inf, "-inf"), (-1e-7, "-0.0000001")]
    + [(1.25e30, "125" + "0" * 28), (-1e23, "-1" + "0" * 23)],
)
def test_a_fraction_out_of_range_is_named(value, text):
    with raises_fault(re.escape(f"rugate fraction[2] = {text} is outside [0, 1]")):
        rugate(LOSSLESS, 1).set_rugate_fractions(1, [0, 1, value, 0])


def test_each_step_needs_the_one_before():
    props, high = LOSSLESS.computed(), LOSSLESS.spectrum(HIGH)
    with raises_fault("^layer index out of bounds$"):
        props.set_rugate_layer(5, high, high, 0, 1)
    with pytest.raises(ValueError, match="^method must be 0-3$"):
        props.set_rugate_layer(1, high, high, 4, 1)
    for message, next_step in [
        ("^layer is not a rugate layer$", lambda: props.set_rugate_layer(1, high, high, 0, 1)),
        ("^rugate fractions not set for layer$", lambda: props.set_rugate_fractions(1, [0.5])),
        ("^call calc_m_left_right first$", lambda: props.set_rugate_layer(1, high, high[1:], 0, 1)),
        ("the len is 4 but the index is 4", lambda: props.set_rugate_layer(1, high, high, 0, 2)),
        ("left: 1, right: 2", lambda: None),
    ]:
        with raises_fault(message):
            props.get_drugate_spectral_deriv(1, Code.Refl)
        next_step()
    with raises_fault("left: 1, right: 2"):
        props.forward(False)
