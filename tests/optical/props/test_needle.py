"""The needle against a thin layer that is really inserted."""

import numpy as np
import pytest
from numpy.testing import assert_array_equal

from derivatives import assert_close, central_differences
from faults import raises_fault
from stacks import ABSORBING, LOSSLESS, PHASES, POWERS, Code, P, S, Stack, read

CANDIDATE = 1.75 - 0.05j


def prepared(stack):
    props = stack.computed()
    props.calc_m_left_right()
    return props


def needle_and_thin_layer(stack, layer, code, fractions=(0.7, 0.0, 0.25, 1.0), candidate=CANDIDATE):
    """The needle at depths given as fractions of the layer, and the rate of a thin inserted one."""
    props, candidate = prepared(stack), stack.spectrum(candidate)
    start, d = sum(stack.thicknesses[:layer]), stack.thicknesses[layer]
    depths = d * np.array(fractions)
    analytic = props.get_v_spechar(layer, start + depths, candidate, code)

    def inserted(width):
        for below in depths:
            props.calc_3mj(layer, below - width / 2, width, d - below - width / 2, candidate)
            yield read(props, code)

    rates = central_differences(lambda x: list(inserted(x[0])), 0, 1e-3)
    return analytic, rates.reshape(analytic.shape)


def check_needle(stack, layer, code):
    assert_close(*needle_and_thin_layer(stack, layer, code), 1e-4)


def test_every_layer_and_characteristic(stack):
    for layer in range(len(stack.indices)):
        for code in POWERS + PHASES:
            check_needle(stack, layer, code)


@pytest.mark.parametrize("n_points", [1, 3, 4, 7, 8, 9, 21])
def test_point_counts_around_the_lane_width(n_points):
    stack = LOSSLESS.but(wavelengths=np.linspace(450, 650, n_points), angles=(40.0,), pol=P)
    check_needle(stack, 1, Code.Refl)


def test_neighbours_beyond_the_range_of_single_precision():
    stack = Stack((0.96 - 6.69j, 1.46, 2.1), (2000.0, 90.0, 70.0))
    for code in Code.Refl, Code.Trans, Code.PT:
        check_needle(stack, 1, code)


def test_near_that_range_a_host_gives_the_right_number_or_none():
    # The host's matrix approaches the largest single-precision number, and the weights that turn
    # its change into an amplitude's are as small.
    stack = Stack((0.96 - 6.69j,), (1076.0,), wavelengths=(500.0,), angles=(0.0,), pol=S)
    needle, thin_layer = needle_and_thin_layer(stack, 0, Code.Refl, np.linspace(0, 1, 41), 2.0)
    finite = np.isfinite(needle)
    assert finite.mean() > 0.8
    assert np.abs(needle - thin_layer)[finite].max() <= 1e-4 * np.abs(thin_layer).max()


def test_a_host_beyond_that_range_gives_no_finite_number():
    stack = Stack((0.96 - 6.69j,), (4000.0,))
    values = stack.computed().get_v_spechar(0, [0, 2000, 3990], stack.spectrum(2.0), Code.Refl)
    assert not np.isfinite(values).any()


@pytest.mark.parametrize("stack", [LOSSLESS, ABSORBING])
def test_the_hosts_own_material_changes_nothing(stack):
    values = prepared(stack).get_v_spechar(1, [70.0], stack.spectrum(stack.indices[1]), Code.Trans)
    assert_array_equal(values, 0)


def test_a_phase_difference_gives_the_phase_at_each_point():
    props, candidate = prepared(LOSSLESS), LOSSLESS.spectrum(CANDIDATE)
    both = [props.get_v_spechar(0, [9.0], candidate, code) for code in (Code.DPR, Code.PR)]
    assert_close(*both, 0)


def test_errors_in_their_order():
    props, candidate = LOSSLESS.computed(), LOSSLESS.spectrum(CANDIDATE)
    assert props.get_v_spechar(99, [], candidate, Code.Psi).shape == (0,)
    for arguments, expectation in [
        ((9, [1], candidate[::2], 7), pytest.raises(ValueError, match="Unknown")),
        ((9, [1], candidate[::2], Code.Psi), pytest.raises(TypeError, match="not contiguous")),
        ((9, [], candidate[1:], Code.Psi), raises_fault("left: 4, right: 5")),
        (
            (9, [1], candidate, Code.ODT),
            raises_fault("^get_v_spechar: unsupported SpectralChar ODT$"),
        ),
        ((9, [1], candidate, Code.Refl), raises_fault("index out of bounds")),
        ((4, [1], candidate, Code.Refl), raises_fault("^call calc_m_left_right first$")),
    ]:
        with expectation:
            props.get_v_spechar(*arguments)
