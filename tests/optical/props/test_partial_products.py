"""The cheap steps must end where a whole forward pass would."""

import numpy as np
import pytest
from numpy.testing import assert_allclose, assert_array_equal

from faults import raises_fault
from stacks import LOSSLESS, Code, Stack, replaced

SINGLE = Stack((2.1,), (80.0,))


def lowest(stack, count):
    return stack.but(indices=stack.indices[:count], thicknesses=stack.thicknesses[:count])


def test_changing_or_splitting_one_layer(stack):
    for layer, host in enumerate(stack.indices):
        props = stack.build()
        props.calc_m_left_right()
        props.calc_3mj(layer, 11.0, 7.0, 30.0, stack.spectrum(1.8 - 0.2j))
        split = stack.but(
            indices=(*stack.indices[:layer], host, 1.8 - 0.2j, *stack.indices[layer:]),
            thicknesses=(*stack.thicknesses[:layer], 11, 7, 30, *stack.thicknesses[layer + 1 :]),
        )
        assert_allclose(props.get_amplitudes(), split.airy()[:4], rtol=1e-11)
        assert_array_equal(props.thicknesses, stack.thicknesses)

        props.update_single_layer(layer, 33.0)
        changed = stack.but(thicknesses=replaced(stack.thicknesses, layer, 33.0))
        assert_allclose(props.get_amplitudes(), changed.airy()[:4], rtol=1e-11)
        assert_array_equal(props.thicknesses, changed.thicknesses)


def test_the_right_product_is_the_stack_below(stack):
    props = stack.build()
    props.calc_m_left_right()
    assert not np.any(props.get_m_right(0))
    assert_allclose(props.get_m_right(2), lowest(stack, 2).computed().get_total_m(), atol=1e-14)


def test_rolling_passes_through_every_partial_stack(stack):
    props = stack.build()
    for _ in range(2):
        props.rolling_forward(-1, True)
        for count in range(1, props.n_layers + 1):
            props.rolling_forward(count - 1, True)
            part = lowest(stack, count).computed(derivatives=True)
            assert_allclose(props.get_amplitudes(), part.get_amplitudes(), rtol=1e-12)
            for code in Code.Trans, Code.PR, Code.BRefl:
                rolled = props.get_spectral_deriv_partial(code, count)
                assert_allclose(rolled, part.get_spectral_deriv(code), rtol=1e-9, atol=1e-15)


def test_a_rolling_step_leaves_the_rows_above_it_as_they_were(stack):
    props = stack.build()
    props.forward(True)
    rows = (props.n_layers, -1)
    tau = props.get_amplitudes()[1]
    d_log_tau = props.get_spectral_deriv(Code.Refl).reshape(rows) / (2 * abs(tau) ** 2)
    d_log_tau = d_log_tau + 1j * props.get_spectral_deriv(Code.PR).reshape(rows)
    props.rolling_forward(-1, True)
    props.rolling_forward(0, True)
    # Read with the amplitudes of the one-layer stack, as any read-out of a pass is.
    rolled = props.get_spectral_deriv(Code.Refl).reshape(rows)
    now = props.get_amplitudes()[1]
    assert_allclose(rolled[1:], 2 * (now.conj() * tau * d_log_tau[1:]).real, rtol=1e-9, atol=1e-15)
    part = lowest(stack, 1).computed(derivatives=True).get_spectral_deriv(Code.Refl)
    assert_allclose(rolled[0], part, rtol=1e-9, atol=1e-15)


def test_graded_layers_take_part_in_every_step():
    props = LOSSLESS.build()
    props.set_inhomogeneities(np.full(5, 0.08))
    props.set_factor_inh(True)
    props.forward(True)
    expected, derivatives = props.get_amplitudes(), props.get_spectral_deriv(Code.Refl).copy()
    props.calc_m_left_right()
    props.update_single_layer(2, LOSSLESS.thicknesses[2])
    assert_allclose(props.get_amplitudes(), expected, rtol=1e-12)
    for layer in range(-1, 5):
        props.rolling_forward(layer, True)
    assert_allclose(props.get_spectral_deriv(Code.Refl), derivatives, rtol=1e-9)


def test_short_stacks_need_no_products():
    Stack((), ()).build().update_single_layer(3, 1.0)
    props = SINGLE.but(thicknesses=(5.0,)).build()
    props.update_single_layer(0, 80.0)
    assert_allclose(props.get_amplitudes(), SINGLE.airy()[:4], rtol=1e-12)


@pytest.mark.parametrize(
    "method, arguments, message",
    [
        ("update_single_layer", (0, 1.0), "^call calc_m_left_right first$"),
        ("update_single_layer", (5, 1.0), "the len is 5 but the index is 5"),
        ("calc_3mj", (4, 1, 1, 1, np.ones(5, complex)), "^call calc_m_left_right first$"),
        ("calc_3mj", (9, 1, 1, 1, np.ones(4, complex)), "left: 4, right: 5"),
        ("get_m_right", (0,), r"^calc_m_left_right\(\) must be called first$"),
        ("rolling_forward", (0, True), r"^call rolling_forward\(-1\) first$"),
        ("rolling_forward", (-2, False), "index out of bounds"),
    ],
)
def test_faults_come_before_any_change(method, arguments, message):
    props = LOSSLESS.build()
    with raises_fault(message):
        getattr(props, method)(*arguments)
    assert not np.any(props.get_total_m())
    assert_array_equal(props.thicknesses, LOSSLESS.thicknesses)
