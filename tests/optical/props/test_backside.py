"""The thick substrate and its back side."""

import numpy as np
import pytest
from numpy.testing import assert_allclose
from quarzen.optical import compute_ash, compute_bare_back_refl

from derivatives import check_derivative
from faults import raises_fault
from stacks import ABSORBING, LOSSLESS, POWERS, Code, Stack, read

THICKNESS_MM = 0.5
EXIT = 1.33
SUBSTRATE = 1.6 - 2e-5j


def back_side(stack):
    """back_t, back_br and ash of a bare back surface."""
    alpha, substrate = stack.build().alpha, stack.spectrum(stack.substrate)
    n = len(stack.wavelengths)
    back_br = np.concatenate(
        [
            compute_bare_back_refl(substrate, stack.spectrum(EXIT), half, is_p, n)
            for half, is_p in zip(np.split(alpha, 2), [False, True])
        ]
    )
    ash = compute_ash(np.array(stack.wavelengths), substrate, alpha, THICKNESS_MM, n)
    return 1 - back_br, back_br, ash


def whole(stack):
    back_t, back_br, ash = back_side(stack)
    return np.array(stack.computed().combine_backside(back_t, back_br, back_br, ash))


def test_an_uncoated_slab_has_the_closed_form():
    slab = Stack((), (), ambient=EXIT, substrate=1.6 - 1e-5j)
    expected = []
    for is_p, angle, w in slab.points():
        outside = np.radians(angle)
        inside = np.arcsin(EXIT * np.sin(outside) / 1.6)
        law = np.tan if is_p else np.sin
        face = (law(outside - inside) / law(outside + inside)) ** 2
        path = THICKNESS_MM * 1e6 / np.cos(inside)
        survives = np.exp(-4 * np.pi * 1e-5 * path / slab.wavelengths[w])
        t = (1 - face) ** 2 * survives / (1 - (face * survives) ** 2)
        r = face * (1 + t * survives)
        expected.append([t, r, r, 1 - t - r])
    assert_allclose(whole(slab).T, expected, atol=1e-8)


def test_the_combination_is_the_sum_of_the_round_trips():
    props = ABSORBING.computed()
    t, r, br = (read(props, code) for code in POWERS[:3])
    back_t, back_r, back_br, ash = np.random.default_rng(3).uniform(0.2, 0.9, (4, 20))
    trips = sum((br * back_br * ash**2) ** n for n in range(200))
    assert_allclose(
        props.combine_backside(back_t, back_r, np.append(back_br, np.nan), ash)[:3],
        [
            t * ash * back_t * trips,
            r + t * ash * back_br * ash * t * trips,
            back_r + back_t * ash * br * ash * back_t * trips,
        ],
    )


def test_thickness_derivatives(stack):
    stack = stack.but(substrate=SUBSTRATE)
    for row, analytic in enumerate(stack.computed(True).combine_backside_deriv(*back_side(stack))):
        check_derivative(
            lambda d: whole(stack.but(thicknesses=d))[row], stack.thicknesses, analytic, 1e-2
        )


def test_thickness_derivatives_of_a_partial_stack():
    stack = ABSORBING.but(substrate=SUBSTRATE)
    props, part = stack.build(), stack.but(indices=stack.indices[:2])
    for layer in -1, 0, 1:
        props.rolling_forward(layer, True)
    for row, analytic in enumerate(props.combine_backside_deriv_partial(2, *back_side(stack))):
        check_derivative(
            lambda d: whole(part.but(thicknesses=d))[row], stack.thicknesses[:2], analytic
        )


@pytest.mark.parametrize("row", range(4))
def test_layer_index_derivatives(stack, row):
    stack = stack.but(substrate=SUBSTRATE)
    props = stack.computed()
    props.forward_ri_deriv()
    for way, analytic in zip([1, -1j], props.get_backside_ri_deriv(*back_side(stack), POWERS[row])):
        check_derivative(
            lambda x: whole(stack.but(indices=stack.indices + way * x))[row],
            np.zeros(props.n_layers),
            analytic,
        )


@pytest.mark.parametrize("row", [0, 1, 3])
def test_substrate_index_derivatives(stack, row):
    stack = stack.but(substrate=SUBSTRATE)
    props = stack.computed()
    props.forward_substrate_ri_deriv()
    pair = props.get_backside_substrate_ri_deriv(
        *back_side(stack), stack.spectrum(EXIT), THICKNESS_MM, POWERS[row]
    )
    for way, analytic in zip([1, -1j], pair):
        check_derivative(
            lambda x: whole(stack.but(substrate=SUBSTRATE + way * x))[row], 0, analytic, 1e-7
        )


def test_errors_in_their_order():
    props, back, exit_ri = LOSSLESS.computed(), back_side(LOSSLESS), LOSSLESS.spectrum(EXIT)
    short, strided = (*back[:2], back[2][1:]), (*back[:2], back[2][::2])
    for n_active in 0, 6:
        with raises_fault(r"^assertion failed: n_active > 0 && n_active <= self\.spec\.n_layers$"):
            props.combine_backside_deriv_partial(n_active, *back)
    with raises_fault("the len is 0"):
        props.combine_backside_deriv(*back)
    with raises_fault("the len is 19"):
        props.combine_backside(back[0], *short)

    def by_layers(back, code):
        props.get_backside_ri_deriv(*back, code)

    def by_substrate(back, code):
        props.get_backside_substrate_ri_deriv(*back, exit_ri, 1.0, code)

    for read_out, its_pass in [
        (by_layers, props.forward_ri_deriv),
        (by_substrate, props.forward_substrate_ri_deriv),
    ]:
        with pytest.raises(ValueError, match="Unknown SpectralChar value: 6"):
            read_out(strided, 6)
        with pytest.raises(TypeError, match="not contiguous"):
            read_out(strided, Code.Psi)
        with raises_fault("the len is 0"):
            read_out(back, Code.Psi)
        its_pass()
        with raises_fault("the len is 19"):
            read_out(short, Code.Psi)
    with pytest.raises(ValueError, match="^Unsupported spechar for backside RI deriv: 1$"):
        by_layers(back, Code.Psi)
    with raises_fault("^combine_backside_substrate_ri_deriv: unsupported SpectralChar BRefl$"):
        by_substrate(back, Code.BRefl)


def test_the_callers_grid_is_checked():
    one, none = np.ones(1, complex), np.ones(0, complex)
    assert compute_bare_back_refl(none, none, np.ones(0), False, 0).shape == (0,)
    with raises_fault("divisor of zero"):
        compute_ash(np.ones(0), none, np.ones(1), 1.0, 0)
    with raises_fault("left: 2, right: 1"):
        compute_ash(np.ones(2), one, np.ones(1), 1.0, 1)
    with raises_fault("left: 0, right: 1"):
        compute_bare_back_refl(one, none, np.ones(1), True, 1)
