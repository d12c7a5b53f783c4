"""Building an evaluator: what is stored, what is refused, and how the class looks from Python."""

import numpy as np
import pytest

from optical.merit.samples import LAB, NO_LAYERS, REGION, WHITE, Evaluator, R, T, reals
from optical.merit.samples import THICKNESSES, mixed_evaluator, spectra_at
from quarzen.optical import PyMeritEvaluator

THREE, STRIDED, CODES = np.ones(3), np.ones(6)[::2], np.zeros(3, np.uint8)
NOT_CONTIGUOUS = TypeError, "^The given array is not contiguous$"


def state(evaluator):
    return evaluator.__reduce__()[1]


def test_counts_residuals_and_lists_codes_in_order_of_first_use():
    evaluator = Evaluator()
    assert (evaluator.n_residuals, evaluator.spechar_ids) == (0, [])
    evaluator.conventional(THREE, code=R).integral(THREE, code=T).color(LAB, 0, code=R)
    evaluator.conventional(np.ones(5), code=T).stress(THREE).color(LAB, 0, code=2**32 - 1)
    evaluator.add_color_polygon(7, [[0, 0], (1, 1)])
    assert (evaluator.n_residuals, evaluator.spechar_ids) == (12, [R, T, 2**32 - 1])


def test_unknown_qualifiers_are_two_sided():
    def build(code, color_code):
        evaluator = Evaluator().conventional(THREE, qualifier=code).integral(THREE, qualifier=code)
        return evaluator.stress(THREE, qualifier=code).color(LAB, 0, qualifier=color_code)

    assert state(build(4, 5)) == state(build(255, 255)) == state(build(0, 0))


def test_arrays_are_copied():
    factors = reals(1, 2)
    evaluator = Evaluator()
    evaluator.add_stress_target(factors, 0, 0, 1, 0, 1)
    factors[:] = 0
    assert evaluator.compute_merit({}, reals(1, 1)) == 3


def test_clear_keeps_sizes_and_weights_only():
    evaluator, empty = mixed_evaluator(), Evaluator()
    for each in (evaluator, empty):
        each.set_weights(2.0, 0.0, -1.0, np.nan)
    evaluator.clear()
    assert state(evaluator) == state(empty)
    evaluator.color(LAB, 1, qualifier=REGION)
    assert evaluator.get_partial_merit_color(spectra_at(THICKNESSES), False) == 0


@pytest.mark.parametrize(
    "method, arguments, error, message",
    [
        ("add_conventional_target", (1, THREE, THREE, THREE, CODES[:2], 1), ValueError,
         r"^All arrays must have the same length \(got 3, 3, 3, 2\)$"),
        ("add_conventional_target", (1, THREE, THREE[:1], THREE[:2], CODES, 1), ValueError,
         "got 3, 1, 2, 3"),
        ("add_conventional_target", (1, THREE, THREE, STRIDED, CODES[:2], 1), *NOT_CONTIGUOUS),
        ("add_conventional_target", (1, THREE, THREE, THREE, CODES[::2], 1), *NOT_CONTIGUOUS),
        ("add_conventional_target", (1, STRIDED, THREE, THREE, THREE, 1), TypeError,
         "^argument 'qualifiers': "),
        ("add_integral_target", (1, STRIDED, 0, 0, 1, 0, 1), *NOT_CONTIGUOUS),
        ("add_integral_target", (-1, THREE, 0, 0, 1, 0, 1), OverflowError, None),
        ("add_stress_target", (STRIDED, 0, 0, 1, 0, 1), *NOT_CONTIGUOUS),
        ("add_stress_target", (THREE, 0, 0, 1, 256, 1), OverflowError, "out of range integral"),
        ("add_color_target", (1, THREE, 9, 0, None, 0, 1, 0, WHITE, 1), ValueError,
         "^Invalid color space: 9$"),
        ("add_color_target", (1, STRIDED, 9, 0, None, 0, 1, 0, WHITE, 1), *NOT_CONTIGUOUS),
        ("add_color_polygon", (0, "ab"), TypeError, "^argument 'polygon': "),
        ("add_color_polygon", (0, [(0, 0), (1, 2, 3)]), ValueError, "length 2"),
        ("set_weights", (5, 5, 5, "5"), TypeError, "^argument 'stress': "),
        ("compute_merit", ({T: [1.0]}, THREE), TypeError, "^argument 'spectra': "),
        ("compute_merit", ({2**31: THREE}, THREE), OverflowError, None),
        ("compute_residuals", ({}, STRIDED), *NOT_CONTIGUOUS),
        ("get_partial_merit_color", ({}, 1), TypeError, "^argument 'apply_weight': "),
    ],
)  # fmt: skip
def test_bad_input_is_refused_and_changes_nothing(method, arguments, error, message):
    evaluator = mixed_evaluator()
    with pytest.raises(error, match=message):
        getattr(evaluator, method)(*arguments)
    assert state(evaluator) == state(mixed_evaluator())


def test_an_argument_cannot_reach_into_a_running_call():
    evaluator = Evaluator()

    class Intruder:
        def __index__(self):
            return self.action()

    intruder = Intruder()
    intruder.action = evaluator.clear
    with pytest.raises(RuntimeError, match="^Already borrowed$"):
        evaluator.compute_merit({intruder: THREE}, NO_LAYERS)
    intruder.action = lambda: evaluator.n_residuals
    assert evaluator.compute_merit({intruder: THREE}, NO_LAYERS) == 0
    with pytest.raises(RuntimeError, match="^Already mutably borrowed$"):
        evaluator.add_color_polygon(intruder, [])


def test_members_come_in_their_published_order():
    expected = """set_weights add_conventional_target add_integral_target add_color_target
        add_color_polygon add_stress_target clear n_residuals spechar_ids compute_merit
        compute_gradient compute_jacobian compute_needle_sensitivity compute_residuals __reduce__
        _from_pickle __deepcopy__ get_partial_merit_conventional get_partial_merit_integral
        get_partial_merit_color get_partial_merit_stress""".split()
    inherent = {"__new__", "__doc__", "__module__"}
    assert [name for name in vars(PyMeritEvaluator) if name not in inherent] == expected
    assert PyMeritEvaluator.__text_signature__ == "(n_wavelengths, n_params)"
    assert PyMeritEvaluator.add_color_target.__text_signature__.endswith(", anchor_xyz=None)")
