"""What all operations have in common: binding and converting arguments, borrows, results."""

import numpy as np
import pytest
from numpy.testing import assert_array_equal

from faults import raises_fault
from quarzen import color
from quarzen.optical import PyKoraProps, PyMeritEvaluator
from stacks import LOSSLESS, Code, read

LAB = np.array([50.0, 10.0, -20.0])
OUT_OF_RANGE = "^out of range integral type conversion attempted$"


class Meddler:
    """A number that runs `action` while it is being converted."""

    def __init__(self, action):
        self.action = action

    def __index__(self):
        self.action()
        return 1


def construct(**changes):
    return PyKoraProps(**LOSSLESS.arguments() | changes)


@pytest.fixture
def props():
    return LOSSLESS.computed()


@pytest.mark.parametrize(
    "call, message",
    [
        (
            lambda p: p.get_spectral(),
            "PyKoraProps.get_spectral() missing 1 required positional argument: 'spechar'",
        ),
        (
            lambda p: PyMeritEvaluator(),
            "PyMeritEvaluator.__new__() missing 2 required positional arguments: "
            "'n_wavelengths' and 'n_params'",
        ),
        (
            lambda p: p.calc_3mj(0, d1=1),
            "PyKoraProps.calc_3mj() missing 3 required positional arguments: "
            "'d0', 'd2', and 'material_ri'",
        ),
        (lambda p: color.cmf_xyz(1, 2), "cmf_xyz() takes 1 positional arguments but 2 were given"),
        (
            lambda p: color.delta_e_cie94(LAB, LAB, True, 4),
            "delta_e_cie94() takes from 2 to 3 positional arguments but 4 were given",
        ),
        (
            lambda p: color.cmf_xyz(1, observer=1),
            "cmf_xyz() got multiple values for argument 'observer'",
        ),
        (
            lambda p: PyMeritEvaluator(1, 1, layers=1),
            "PyMeritEvaluator.__new__() got an unexpected keyword argument 'layers'",
        ),
    ],
)
def test_arguments_that_do_not_bind(props, call, message):
    with pytest.raises(TypeError) as caught:
        call(props)
    assert str(caught.value) == message


@pytest.mark.parametrize(
    "name, value",
    [
        ("wavelengths", [500.0]),
        ("wavelengths", np.ones(5, np.float32)),
        ("wavelengths", np.ones(5, ">f8")),
        ("wavelengths", np.ones((5, 1))),
        ("ambient_ri", np.ones(5)),
        ("pol", 1.0),
        ("n_materials", None),
        ("thicknesses", "12345"),
        ("thicknesses", iter([1.0])),
        ("layer2material", [0, 1.5]),
    ],
)
def test_a_wrong_kind_of_argument_is_named(name, value):
    with pytest.raises(TypeError, match=f"^argument '{name}': "):
        construct(**{name: value})


def test_other_errors_pass_unchanged(props):
    for pol in (-1, 256):
        with pytest.raises(OverflowError, match=OUT_OF_RANGE):
            construct(pol=pol)
    with pytest.raises(OverflowError, match=OUT_OF_RANGE):
        props.get_spectral(2**32 + Code.Refl)
    with pytest.raises(OverflowError, match="negative"):
        props.get_spectral(-1)
    with pytest.raises(ZeroDivisionError):
        construct(pol=Meddler(lambda: 1 / 0), thicknesses="reported only if it comes first")
    with pytest.raises(TypeError, match="^The given array is not contiguous$"):
        construct(wavelengths=np.ones(10)[::2])


def test_codes_and_signed_integers_are_read_as_a_32_bit_long(props):
    evaluator = PyMeritEvaluator(5, 0)
    for value in (2**31, -(2**31) - 1, 2**40):
        calls = [
            lambda: construct(pol=value),
            lambda: props.rolling_forward(value, False),
            lambda: color.cmf_x_bar(value),
            lambda: evaluator.compute_merit({value: np.ones(5)}, np.zeros(0)),
        ]
        for call in calls:
            with pytest.raises(OverflowError, match="^Python int too large to convert to C long$"):
                call()
    assert evaluator.compute_merit({-(2**31): np.ones(5), 2**31 - 1: np.ones(5)}, np.zeros(0)) == 0
    with pytest.raises(OverflowError, match=OUT_OF_RANGE):
        color.cmf_x_bar(2**31 - 1)


def test_a_flag_is_a_boolean_and_nothing_else(props):
    props.forward(np.True_)
    assert props.get_spectral_deriv(Code.Refl).any()
    with pytest.raises(TypeError, match="^argument 'calc_derivatives': "):
        props.forward(1)


def test_unusual_but_valid_arguments(props):
    packed = np.zeros(5, [("flag", "u1"), ("wavelength", "f8")])
    packed["wavelength"] = LOSSLESS.wavelengths
    misaligned = np.frombuffer(b"x" + packed["wavelength"].tobytes(), offset=1)
    other = construct(
        wavelengths=misaligned,
        angles_deg=np.array(LOSSLESS.angles).view(np.recarray),
        pol=np.int8(LOSSLESS.pol),
        layer2material=np.arange(5),
        thicknesses=[int(d) for d in LOSSLESS.thicknesses],
    )
    other.forward(False)
    assert_array_equal(read(other, Code.Refl), read(props, Code.Refl))

    evaluator = PyMeritEvaluator(5, 0)
    evaluator.add_integral_target(Code.Refl, np.arange(5.0), 0, 0, 1, 0, 1)
    merits = [
        evaluator.compute_merit({Code.Refl: spectrum}, np.zeros(0))
        for spectrum in (packed["wavelength"], np.array(LOSSLESS.wavelengths))
    ]
    assert merits[0] == merits[1] > 0


def test_an_array_is_read_as_it_is_after_all_conversions():
    wavelengths = np.full(100_000, 500.0)

    def shrink():
        wavelengths.resize(5, refcheck=False)

    assert construct(wavelengths=wavelengths, pol=Meddler(shrink)).n_wavelengths == 5
    with pytest.raises(TypeError):
        construct(wavelengths=wavelengths, pol=Meddler(lambda: setattr(wavelengths, "dtype", "u1")))


def test_an_object_cannot_change_under_a_call(props):
    reader, writer = Meddler(lambda: props.n_layers), Meddler(props.calc_m_left_right)
    props.calc_m_left_right()
    props.get_m_right(reader)
    with pytest.raises(RuntimeError, match="^Already borrowed$"):
        props.get_m_right(writer)
    with pytest.raises(RuntimeError, match="^Already borrowed$"):
        props.set_layer_thickness(writer, 1.0)
    with pytest.raises(RuntimeError, match="^Already mutably borrowed$"):
        props.set_layer_thickness(reader, 1.0)
    # The object is taken before the value is looked at, by the setter too.
    with pytest.raises(RuntimeError, match="^Already borrowed$"):
        props.get_m_right(Meddler(lambda: setattr(props, "thicknesses", None)))
    with raises_fault("^layer index out of bounds$"):
        props.set_layer_thickness(7, 1.0)
    props.set_layer_thickness(1, 1.0)
    assert props.thicknesses[1] == 1.0


def test_properties(props):
    with pytest.raises(AttributeError, match="^can't delete attribute$"):
        del props.thicknesses
    with pytest.raises(AttributeError):
        props.n_layers = 2
    props.thicknesses[:] = 0
    assert_array_equal(props.thicknesses, LOSSLESS.thicknesses)


def test_a_receiver_must_be_a_constructed_object_of_the_class(props):
    with pytest.raises(TypeError):
        PyMeritEvaluator.clear(props)
    with pytest.raises(TypeError):
        object.__new__(PyKoraProps).forward(False)


def test_a_result_outlives_its_object():
    expected = LOSSLESS.airy()[1]
    results = [LOSSLESS.but(angles=LOSSLESS.angles * n).computed().get_amplitudes() for n in (1, 9)]
    for _, tau, _, _ in results:
        assert tau.flags.writeable and tau.flags.c_contiguous
        assert tau[:10] == pytest.approx(expected[:10])
