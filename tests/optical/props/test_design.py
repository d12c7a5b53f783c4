"""Building a design, changing it in place, and copying it."""

import copy
import pickle
import sys
import types

import numpy as np
import pytest
from numpy.testing import assert_allclose, assert_array_equal
from quarzen.optical import PyKoraProps

from faults import raises_fault
from stacks import ABSORBING, FRUSTRATED, LOSSLESS, Code, S, read

KEYS = """wavelengths angles_deg pol thicknesses factor_inh ambient_ri substrate_ri material_ri
    n_materials layer2material inhomogeneities exit_ri rugate_fractions rugate_data""".split()


def amplitudes(props):
    props.forward(False)
    return props.get_amplitudes()


def state_of(props):
    return props.__reduce__()[1][0]


def with_alpha(stack, alpha):
    arguments = stack.arguments()
    del arguments["angles_deg"]
    return PyKoraProps.new_with_alpha(**arguments, alpha_per_wl=alpha)


def test_tables_of_a_new_design():
    props = FRUSTRATED.but(substrate=1.0).build()
    assert (props.n_layers, props.n_wavelengths, props.n_angles) == (3, 5, 2)
    alpha = np.repeat(1.52 * np.sin(np.radians([50, 62])), 5)
    assert_allclose(props.alpha, np.tile(alpha, 2))
    for values, n, q in [
        (props.eff_na, 1.52, np.sqrt(1.52**2 - alpha**2)),
        (props.eff_ns, 1.0, -1j * np.sqrt(alpha**2 - 1)),
        (props.get_eff_n(1), 1.0, 1j * np.sqrt(alpha**2 - 1)),
    ]:
        assert_allclose(values, np.concatenate([q, n**2 / q]))
    assert not np.any(props.get_amplitudes()) and not np.any(props.get_total_m())


def test_a_negative_zero_extinction_takes_the_other_root_at_every_point():
    props = FRUSTRATED.but(indices=(2.0, complex(1.0, -0.0), 1.7)).build()
    assert_array_equal(props.get_eff_n(1), -FRUSTRATED.build().get_eff_n(1))


@pytest.mark.parametrize(
    "change, message",
    [
        (dict(ambient_ri=np.ones(0, complex)), "the len is 0 but the index is 0"),
        (dict(ambient_ri=np.ones(4, complex)), "left: 4, right: 5"),
        (dict(substrate_ri=np.ones(6, complex)), "left: 6, right: 5"),
        (dict(n_materials=4), "left: 25, right: 20"),
        (dict(n_materials=2**63), "capacity overflow"),
        (dict(thicknesses=[1.0]), "left: 1, right: 5"),
        (dict(wavelengths=np.ones(0)), "left: 5, right: 0"),
    ],
)
def test_lengths_must_fit(change, message):
    with raises_fault(message):
        PyKoraProps(**LOSSLESS.arguments() | change)


def test_contiguity_is_checked_before_the_polarisation():
    arguments = LOSSLESS.but(pol=3).arguments()
    with pytest.raises(ValueError, match=r"^pol must be 0 \(S\), 1 \(P\), or 2 \(A\)$"):
        PyKoraProps(**arguments)
    with pytest.raises(TypeError, match="^The given array is not contiguous$"):
        PyKoraProps(**arguments | dict(material_ri=arguments["material_ri"][::-1]))


def test_a_missing_material_is_found_when_it_is_read():
    props = PyKoraProps(**LOSSLESS.arguments() | dict(layer2material=[0, 1, 5, 1, 0]))
    for call in lambda: props.forward(False), lambda: props.get_eff_n(2), props.calc_m_left_right:
        with raises_fault("out of bounds"):
            call()
    with raises_fault("must be called first"):
        props.get_m_right(1)


def test_a_design_without_angles_has_empty_results():
    props = LOSSLESS.but(angles=()).computed(derivatives=True)
    props.compute_gd_gdd(True)
    for code in Code.Refl, Code.PDT, Code.Psi, Code.GDT:
        assert read(props, code).shape == (0,)
    with raises_fault():
        props.get_spectral_deriv(Code.Refl)


def test_updates_give_what_a_new_design_would():
    props = LOSSLESS.computed()
    stack = LOSSLESS
    for method, argument, change in [
        ("update_material_ri", "material_ri", dict(indices=ABSORBING.indices)),
        ("update_material_ri", "material_ri", dict(indices=LOSSLESS.indices[::-1])),
        ("update_ambient_ri", "ambient_ri", dict(ambient=1.8)),  # One layer turns evanescent,
        ("update_ambient_ri", "ambient_ri", dict(ambient=1.1)),  # and back.
        ("update_substrate_ri", "substrate_ri", dict(substrate=ABSORBING.substrate)),
        ("update_thicknesses", "thicknesses", dict(thicknesses=np.arange(5) * 30.0)),
    ]:
        stack, before = stack.but(**change), props.get_amplitudes()
        getattr(props, method)(stack.arguments()[argument])
        assert_array_equal(props.get_amplitudes(), before)
        for updated in props, copy.deepcopy(props):
            assert_allclose(amplitudes(updated), stack.airy()[:4], rtol=1e-11, err_msg=method)


def test_a_refused_update_changes_nothing():
    props = LOSSLESS.build()
    before = pickle.dumps(props)
    reals = ["set_custom_alpha", "set_inhomogeneities", "update_thicknesses"]
    complexes = ["update_material_ri", "update_ambient_ri", "update_substrate_ri", "set_exit_ri"]
    for method in reals + complexes:
        with raises_fault("left: 3, right"):
            getattr(props, method)(np.ones(3, float if method in reals else complex))
    with raises_fault("^layer index out of bounds$"):
        props.set_layer_thickness(5, 1.0)
    with raises_fault():
        props.thicknesses = np.ones(10)[::2]
    with pytest.raises(TypeError, match="not contiguous"):
        props.set_inhomogeneities(np.ones(10)[::2])
    props.thicknesses[0] = 0
    assert pickle.dumps(props) == before


def test_alpha_per_wavelength_is_an_angle_per_wavelength():
    angles = np.linspace(10, 60, 5)
    result = amplitudes(with_alpha(LOSSLESS, np.sin(np.radians(angles))))
    for w, angle in enumerate(angles):
        single = LOSSLESS.but(angles=[angle], wavelengths=[LOSSLESS.wavelengths[w]])
        assert_allclose(np.array(result)[:, w::5], single.airy()[:4], rtol=1e-11)


@pytest.mark.parametrize("duplicate", [copy.deepcopy, lambda p: pickle.loads(pickle.dumps(p))])
def test_a_copy_computes_the_same(duplicate):
    full = ABSORBING.build()
    full.set_inhomogeneities(np.linspace(0, 0.1, 5))
    full.set_factor_inh(True)
    full.set_exit_ri(ABSORBING.spectrum(1.33))
    full.set_rugate_layer(1, ABSORBING.spectrum(2.3 - 0.1j), ABSORBING.spectrum(1.4), 1, 3)
    full.set_rugate_fractions(1, [0.1, 1, 0.4])
    overridden = LOSSLESS.build()
    overridden.set_custom_alpha(np.linspace(0, 0.9, 20))
    per_wavelength = with_alpha(LOSSLESS, np.linspace(0.2, 0.6, 5))

    for props, extra in (full, []), (overridden, ["alpha"]), (per_wavelength, ["alpha"]):
        twice_removed = duplicate(duplicate(props))
        assert list(state_of(twice_removed)) == KEYS + extra
        np.testing.assert_equal(state_of(twice_removed), state_of(props))
        assert_array_equal(amplitudes(twice_removed), amplitudes(props))


def test_stored_rugate_data_is_little_endian_and_may_have_spare_bytes():
    stack = LOSSLESS.but(pol=S)
    high, low = (stack.spectrum(n).astype("<c16").tobytes() for n in (2.3 - 0.5j, 1.4))
    state = state_of(stack.build()) | dict(inhomogeneities=np.zeros(0))
    state["rugate_data"] = [(2, low, low, 0, 9), (2, high + b"spare", low, 3, 2)]
    state["rugate_fractions"] = [(2, (0.25, 1))]
    restored = state_of(PyKoraProps._from_pickle(state))
    assert restored["rugate_data"] == [(2, high, low, 3, 2)]
    assert restored["rugate_fractions"] == [(2, [0.25, 1.0])]


def test_damaged_states_are_refused():
    state = state_of(LOSSLESS.build())
    for key in KEYS:
        with raises_fault("absent"):
            PyKoraProps._from_pickle({k: v for k, v in state.items() if k != key})
    for change, expectation in [
        (dict(pol=3), pytest.raises(ValueError, match="pol must be")),
        (dict(factor_inh=1), pytest.raises(TypeError, match="^'int'")),
        (dict(rugate_data=[(0, b"", b"", 4, 1)]), pytest.raises(ValueError, match="method must")),
        (dict(rugate_data=[(0, b"", b"", 0)]), pytest.raises(TypeError)),
        (dict(rugate_data=[(5, b"", b"", 0, 1)]), raises_fault("out of bounds")),
        (dict(rugate_fractions=[(0, [])]), raises_fault("not a rugate layer")),
        (dict(alpha=np.zeros(3)), raises_fault("left: 3, right: 20")),
    ]:
        with expectation:
            PyKoraProps._from_pickle(state | change)


def test_a_copy_is_made_as_unpickling_would_make_it(monkeypatch):
    props = LOSSLESS.build()
    assert copy.deepcopy(props).__deepcopy__(None).n_layers == props.n_layers
    monkeypatch.setitem(sys.modules, "quarzen.optical", types.ModuleType("quarzen.optical"))
    for duplicate in props.__reduce__, lambda: copy.deepcopy(props):
        with pytest.raises(AttributeError, match="PyKoraProps"):
            duplicate()
