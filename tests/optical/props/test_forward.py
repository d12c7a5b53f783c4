"""The forward pass and the characteristics, against echo sums and closed forms."""

import mpmath
import numpy as np
import pytest
from numpy.testing import assert_allclose, assert_array_equal
from quarzen.optical import compute_spectral_from_amplitudes

from faults import raises_fault
from stacks import ABSORBING, FRUSTRATED, LOSSLESS, POWERS, Code, P, S, Stack, read

THICKNESSES = tuple(np.random.default_rng(2).uniform(20, 200, 100))
PRECISE = dict(
    lossless=Stack((2.35, 1.46) * 50, THICKNESSES),
    absorbing=Stack((2.35 - 0.001j, 1.46 - 0.0002j) * 50, THICKNESSES, substrate=3.9 - 0.02j),
    metallic=Stack((0.05 - 3.6j, 1.46) * 3, (12.0, 140.0) * 3),
    frustrated=FRUSTRATED,
    totally_reflecting=FRUSTRATED.but(substrate=1.0),
    dispersive=LOSSLESS.but(
        ambient=np.linspace(1.35, 1.3, 5), indices=[np.linspace(2.5, 2.2, 5)] * 5
    ),
    bare=Stack((), ()),
    thick_metal=Stack((0.96 - 6.69j,), (5000.0,), wavelengths=(550.0,), angles=(0.0,)),
)


@pytest.mark.parametrize("derivatives", [False, True])
@pytest.mark.parametrize("name", PRECISE)
def test_powers_and_amplitudes_match_fifty_digits(name, derivatives):
    with mpmath.workdps(50):
        *amplitudes, transmittance = PRECISE[name].airy(mpmath, mpmath.mpc)
    props = PRECISE[name].computed(derivatives)
    assert_allclose(read(props, Code.Trans), transmittance.real, rtol=0, atol=1e-12)
    assert_allclose(read(props, Code.Refl), abs(amplitudes[1]) ** 2, rtol=0, atol=1e-12)
    assert_allclose(props.get_amplitudes(), amplitudes, rtol=1e-10)


@pytest.mark.parametrize("n_pairs", [800, 1490])
def test_amplitudes_are_right_as_long_as_the_matrix_is_finite(n_pairs):
    quarter_waves = (550 / 4 / 1.46, 550 / 4 / 2.35) * n_pairs
    mirror = Stack((1.46, 2.35) * n_pairs, quarter_waves, wavelengths=(550.0,), angles=(0.0,))
    props = mirror.computed(derivatives=True)
    assert 1e160 < np.abs(props.get_total_m()).max() < np.inf
    assert_allclose(read(props, Code.Refl), 1, rtol=1e-14)
    assert_allclose(abs(props.get_amplitudes()[0]), 2 / 1.52 * (1.46 / 2.35) ** n_pairs, rtol=1e-9)


def test_an_overflowing_matrix_gives_no_finite_number():
    props = PRECISE["thick_metal"].but(thicknesses=(10000.0,)).computed()
    assert not np.isfinite(props.get_amplitudes()).any()


@pytest.mark.parametrize("pol", range(3))
@pytest.mark.parametrize("n_wavelengths", [1, 3, 4, 5, 16, 37])
def test_every_point_lands_in_its_place(n_wavelengths, pol):
    stack = LOSSLESS.but(
        wavelengths=np.linspace(400, 800, n_wavelengths), angles=(0, 30, 70), pol=pol
    )
    props = stack.computed()
    assert props.n_points == len(stack.points())
    assert props.s_count == sum(not p for p, _, _ in stack.points())
    assert_allclose(props.get_amplitudes(), stack.airy()[:4], rtol=1e-11)


def test_s_and_p_points_may_differ_in_direction(stack):
    s_part, p_part = stack.but(pol=S), stack.but(pol=P, angles=(stack.angles[0], 5.0))
    props = stack.build()
    props.set_custom_alpha(np.concatenate([s_part.build().alpha, p_part.build().alpha]))
    props.forward(False)
    assert_allclose(
        props.get_amplitudes(), np.hstack([s_part.airy(), p_part.airy()])[:4], rtol=1e-11
    )


def test_an_inhomogeneous_layer_is_twenty_steps_from_its_lower_edge(stack):
    props = stack.build()
    props.set_inhomogeneities(np.eye(props.n_layers)[0] * 0.1)
    props.forward(False)
    assert_allclose(props.get_amplitudes(), stack.airy()[:4], rtol=1e-11)

    props.set_factor_inh(True)
    props.forward(False)
    steps = stack.but(
        indices=(*stack.indices[0] * np.linspace(0.95, 1.045, 20), *stack.indices[1:]),
        thicknesses=(stack.thicknesses[0] / 20,) * 20 + stack.thicknesses[1:],
    )
    assert_allclose(props.get_amplitudes(), steps.airy()[:4], rtol=1e-11)


def test_characteristics_follow_their_definitions():
    stack = ABSORBING.but(wavelengths=np.linspace(400, 700, 41), substrate=1.52)
    stack = stack.but(thicknesses=(900.0, 1300.0, 5.0, 96.0, 74.0))
    props = stack.computed()
    t, tau, btau, _, transmittance = stack.airy()

    def for_both(values):
        return np.tile(values, 2)

    rho = np.divide(*np.split(tau, 2)[::-1])
    delta = np.angle(-rho) % (2 * np.pi)
    admittance = props.eff_na * (1 - tau) / (1 + tau)
    expected = dict(
        Psi=for_both(np.arctan(abs(rho))),
        TanPsi=for_both(abs(rho)),
        Delta=for_both(delta),
        DeltaF=for_both(delta % np.pi),
        CosDelta=for_both(np.cos(delta)),
        AdRe=admittance.real,
        AdIm=admittance.imag,
        Absorp=1 - transmittance.real - abs(tau) ** 2,
    )
    beams = [("T", "Trans", t), ("R", "Refl", tau), ("BR", "BRefl", btau)]
    for beam, name, amplitude in beams:
        power = expected[name] = transmittance.real if beam == "T" else abs(amplitude) ** 2
        expected["P" + beam] = np.unwrap(np.angle(amplitude).reshape(4, -1)).ravel()
        expected["DP" + beam] = for_both(np.subtract(*np.split(np.angle(amplitude), 2)))
        expected["OD" + beam] = -np.log10(power)
        expected["DB" + beam] = -10 * np.log10(power)
        expected["Diab" + beam] = 1 - np.log10(-np.log10(power))
    rate = [2 * np.pi / stack.wavelengths[w] * np.cos(np.radians(a)) for _, a, w in stack.points()]
    expected["PDT"] = expected["PT"] + sum(stack.thicknesses) * np.array(rate)

    assert np.ptp(expected["PT"]) > 4 * np.pi
    for name, values in expected.items():
        assert_allclose(read(props, Code[name]), values, rtol=1e-9, atol=1e-11, err_msg=name)
    assert_allclose(props.ambient_path_phase(), expected["PDT"] - expected["PT"])
    assert_allclose(props.d_ambient_path_phase(), np.tile(rate, 5))


def test_one_polarisation_reads_as_an_isotropic_sample():
    props = LOSSLESS.but(pol=P).computed(derivatives=True)
    for name, value in dict(Psi=np.pi / 4, Delta=0, DeltaF=0, TanPsi=1, CosDelta=1, DPT=0).items():
        assert_array_equal(read(props, Code[name]), value)
    assert_array_equal(props.get_spectral_deriv(Code.DPR), 0)


def test_codes_without_a_read_out():
    props = LOSSLESS.computed()
    for code in 0, 6, 0x30, 0x100, 0x4080, 2**32 - 1:
        with pytest.raises(ValueError, match=f"^Unknown SpectralChar value: {code}$"):
            props.get_spectral(code)
    for code in Code.Merit, Code.EField, Code.UDT:
        with raises_fault(f"^get_spectral: unsupported SpectralChar {code.name}$"):
            props.get_spectral(code)
    with raises_fault("left: 0, right: 20"):
        props.get_spectral(Code.GDT)


@pytest.mark.parametrize("method", ["get_spectral", "get_spectral_deriv"])
@pytest.mark.parametrize(
    "spoil",
    [
        lambda array: array.resize(2, refcheck=False),
        lambda array: setattr(array, "dtype", np.float32),
        lambda array: setattr(array, "shape", (2, -1)),
        lambda array: setattr(array.flags, "writeable", False),
    ],
)
def test_the_cached_array_is_reused_until_its_holder_spoils_it(method, spoil):
    read_out = getattr(LOSSLESS.computed(derivatives=True), method)
    first = read_out(Code.Refl)
    expected = first.copy()
    first[:] = 0
    assert read_out(Code.Refl) is first and read_out(Code.Trans) is not first
    assert_array_equal(first, expected)
    spoil(first)
    assert read_out(Code.Refl) is not first
    assert_array_equal(read_out(Code.Refl), expected)


def test_powers_from_the_callers_amplitudes():
    props = ABSORBING.but(pol=P).computed()
    arrays = [*props.get_amplitudes()[:3], props.eff_na, props.eff_ns]
    for code in POWERS:
        assert_array_equal(compute_spectral_from_amplitudes(*arrays, code), read(props, code))
    with raises_fault("^spectral_from_amplitudes: unsupported SpectralChar PT$"):
        compute_spectral_from_amplitudes(*arrays, Code.PT)
    with raises_fault("left: 9, right: 10"):
        compute_spectral_from_amplitudes(*arrays[:4], arrays[4][1:], Code.PT)
    with pytest.raises(ValueError, match="Unknown SpectralChar value: 7"):
        compute_spectral_from_amplitudes(arrays[0][::2], *arrays[1:], 7)
