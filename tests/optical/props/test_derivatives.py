"""Derivatives by thicknesses and indices, and the group delays, against central differences."""

import numpy as np
import pytest
from numpy.testing import assert_allclose, assert_array_equal

from derivatives import assert_close, central_differences, check_derivative
from faults import raises_fault
from stacks import ABSORBING, FRUSTRATED, LOSSLESS, POWERS, Code, Stack, read

SPEED_OF_LIGHT = 299792.458  # nm/ps
DIFFERENTIABLE = """Trans Refl BRefl PT PR PBR DPT DPR DPBR GDT GDR GDDT GDDR
    ODT ODR ODBR DBT DBR DBBR DiabT DiabR DiabBR PDT""".split()
THICK_METAL = Stack((1.46, 0.96 - 6.69j, 2.1), (90.0, 5000.0, 70.0), wavelengths=(500.0, 550.0))


def with_delays(stack, derivatives=False):
    props = stack.computed(derivatives)
    props.compute_gd_gdd(derivatives)
    return props


def check_thickness_derivative(stack, code):
    check_derivative(
        lambda d: read(with_delays(stack.but(thicknesses=d)), code),
        stack.thicknesses,
        with_delays(stack, derivatives=True).get_spectral_deriv(code),
        step=1e-3,
    )


def test_thickness_derivatives(stack):
    for name in DIFFERENTIABLE:
        check_thickness_derivative(stack, Code[name])


def test_thickness_derivatives_on_a_grid_of_many_tiles():
    wide = ABSORBING.but(wavelengths=np.linspace(400, 700, 151), substrate=1.52)
    for code in Code.Absorp, Code.GDDR:
        check_thickness_derivative(wide, code)


def test_derivatives_stay_right_under_an_opaque_layer():
    for code in Code.Refl, Code.BRefl, Code.PT, Code.GDT, Code.GDR, Code.GDDR:
        check_thickness_derivative(THICK_METAL, code)


def test_a_graded_layer_is_differentiated_as_a_homogeneous_one():
    props = LOSSLESS.build()
    props.set_inhomogeneities(np.eye(5)[0] * 0.2)
    props.set_factor_inh(True)
    props.forward(True)
    # The other layers see the graded one as it is.
    analytic = props.get_spectral_deriv(Code.Refl).reshape(5, -1).copy()

    def reflectance(d):
        props.thicknesses = d
        props.forward(False)
        return read(props, Code.Refl)

    numeric = central_differences(reflectance, LOSSLESS.thicknesses, 1e-3)
    assert_close(analytic[1:], numeric[1:], 1e-6)
    assert 1e-3 < np.abs(analytic[0] - numeric[0]).max() / np.abs(numeric[0]).max() < 1


@pytest.mark.parametrize("stack", [LOSSLESS, ABSORBING, FRUSTRATED, THICK_METAL])
def test_group_delays_are_the_differentiated_phase(stack):
    omega = 2 * np.pi * SPEED_OF_LIGHT / np.array(stack.wavelengths)

    def detuned(offset):
        return stack.but(wavelengths=2 * np.pi * SPEED_OF_LIGHT / (omega + offset))

    props = with_delays(stack)
    for row, beam in enumerate(["T", "R", "BR"]):
        gd, gdd = Code["GD" + beam], Code["GDD" + beam]
        centre = stack.airy()[row]
        check_derivative(
            lambda w: -np.angle(detuned(w).airy()[row] / centre), 0, read(props, gd), 0.1
        )
        check_derivative(lambda w: read(with_delays(detuned(w)), gd), 0, read(props, gdd), 0.1)


def test_group_delays_are_right_or_not_finite_until_the_matrix_overflows():
    # So much metal hides each side from the other: the delays in reflection, and the derivatives
    # by the top layer, stay as they are, and the delay of t grows in step with the metal.
    def delays(metal):
        props = with_delays(THICK_METAL.but(thicknesses=(90.0, metal, 70.0)), derivatives=True)
        rows = [read(props, code) for code in (Code.GDR, Code.GDDR, Code.GDBR, Code.GDDBR)]
        for code in Code.GDT, Code.GDR, Code.GDDT, Code.GDDR:
            rows.append(props.get_spectral_deriv(code)[-props.n_points :])
        return np.array([read(props, Code.GDT), read(props, Code.GDDT), *rows])

    first = delays(4000.0)
    growth = delays(4001.0)[0] - first[0]
    scale = np.abs(first).max(axis=1, keepdims=True)
    finite = []
    for metal in np.arange(7900.0, 9400.0, 12.0):
        values, expected = delays(metal), first.copy()
        expected[0] += growth * (metal - 4000)
        finite.append(np.isfinite(values))
        assert np.all((np.abs(values - expected) <= 1e-6 * scale) | ~finite[-1]), metal
    assert np.all(finite[0]) and not np.any(finite[-1])


def test_layer_index_derivatives(stack):
    props = stack.computed()
    props.forward_ri_deriv()
    for code in POWERS:
        for direction, analytic in zip([1, -1j], props.get_spectral_ri_deriv(code)):
            if code == Code.Absorp and direction == 1 and stack is not ABSORBING:
                assert_allclose(analytic, 0, atol=1e-13)
                continue
            check_derivative(
                lambda x: read(stack.but(indices=stack.indices + direction * x).computed(), code),
                np.zeros(props.n_layers),
                analytic,
            )


def test_substrate_index_derivatives(stack):
    stack = stack.but(substrate=1.6 - 0.01j, indices=np.array(stack.indices) - 0.01j)
    props = stack.computed()
    props.forward_substrate_ri_deriv()
    for code in POWERS:
        for direction, analytic in zip([1, -1j], props.get_spectral_substrate_ri_deriv(code)):
            check_derivative(
                lambda x: read(
                    stack.but(substrate=stack.substrate + direction * x).computed(), code
                ),
                0,
                analytic,
            )


def test_the_sign_of_a_zero_extinction_changes_nothing():
    def results(zero):
        stack = FRUSTRATED.but(indices=(2.0, complex(1.0, zero), 1.7))
        props = with_delays(stack, derivatives=True)
        props.forward_ri_deriv()
        props.calc_m_left_right()
        return [
            read(props, Code.GDR),
            props.get_spectral_deriv(Code.GDDT),
            *props.get_spectral_ri_deriv(Code.Refl),
            props.get_v_spechar(1, [50.0, 99.0], stack.spectrum(complex(1.1, zero)), Code.Refl),
        ]

    for plus, minus in zip(results(0.0), results(-0.0)):
        assert_close(minus, plus, 1e-12)


def test_derivatives_outlast_a_pass_without_them():
    props = with_delays(LOSSLESS, derivatives=True)
    before = [props.get_spectral_deriv(code).copy() for code in (Code.Refl, Code.GDT)]
    props.forward(False)
    props.compute_gd_gdd(False)
    assert_array_equal([props.get_spectral_deriv(code) for code in (Code.Refl, Code.GDT)], before)


@pytest.mark.parametrize(
    "method, code, message",
    [
        ("get_spectral_deriv", Code.Psi, "^get_spectral_deriv: no derivatives for Psi$"),
        ("get_spectral_deriv", Code.AdIm, "^get_spectral_deriv: no derivatives for AdIm$"),
        ("get_spectral_deriv", Code.GDBR, "^get_spectral_deriv: unsupported SpectralChar GDBR$"),
        ("get_spectral_deriv", Code.Absorp, "out of bounds"),
        ("get_spectral_deriv", Code.GDT, "out of bounds"),
        ("get_spectral_ri_deriv", Code.PT, "^get_spectral_ri_deriv: unsupported SpectralChar PT$"),
        ("get_spectral_ri_deriv", Code.Trans, "out of bounds"),
        ("get_spectral_substrate_ri_deriv", Code.DPBR, "ri_deriv: unsupported SpectralChar DPBR$"),
        ("get_spectral_substrate_ri_deriv", Code.Refl, "out of bounds"),
    ],
)
def test_read_outs_without_an_answer(method, code, message):
    with raises_fault(message):
        getattr(LOSSLESS.computed(), method)(code)


def test_the_number_of_active_layers_is_checked():
    for n_active in 0, 7:
        with pytest.raises(ValueError, match=rf"^n_active must be in \[1, 5\], got {n_active}$"):
            LOSSLESS.computed(derivatives=True).get_spectral_deriv_partial(Code.Trans, n_active)
    assert Stack((), ()).build().get_spectral_deriv(Code.Trans).shape == (0,)
