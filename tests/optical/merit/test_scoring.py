"""Merit, residuals and their derivatives, against hand-worked values and finite differences."""

import numpy as np
import pytest
from numpy.testing import assert_allclose, assert_array_equal

from derivatives import check_derivative
from faults import raises_fault
from optical.merit.samples import ABOVE, BELOW, LAB, N_POINTS, NO_LAYERS, NONE, RANGE, THICKNESSES
from optical.merit.samples import TRISTIMULUS, Evaluator, R, T, check_all_derivatives, derivs_at
from optical.merit.samples import mixed_evaluator, reals, spectra_at

SPECTRA, DERIVS = spectra_at(THICKNESSES), derivs_at(THICKNESSES)


def partial_merits(evaluator, spectra, thicknesses, apply_weight):
    return reals(
        evaluator.get_partial_merit_conventional(spectra, apply_weight),
        evaluator.get_partial_merit_integral(spectra, apply_weight),
        evaluator.get_partial_merit_color(spectra, apply_weight),
        evaluator.get_partial_merit_stress(thicknesses, apply_weight),
    )


def every_result(evaluator, spectra, derivs):
    return np.hstack(
        [
            evaluator.compute_merit(spectra, THICKNESSES),
            partial_merits(evaluator, spectra, THICKNESSES, True),
            evaluator.compute_residuals(spectra, THICKNESSES),
            evaluator.compute_gradient(spectra, derivs, THICKNESSES),
            evaluator.compute_jacobian(spectra, derivs, THICKNESSES),
            evaluator.compute_needle_sensitivity(spectra, derivs, THICKNESSES.size),
        ]
    )


@pytest.mark.parametrize(
    "qualifier, misses, slopes",
    [
        (NONE, [-0.5, 0, 0.5, 1, 2, np.nan], [1, 1, 1, 1, 1, 1]),
        (ABOVE, [-0.5, 0, 0, 0, 0, 0], [1, 0, 0, 0, 0, 0]),
        (BELOW, [0, 0, 0.5, 1, 2, 0], [0, 0, 1, 1, 1, 0]),
        (RANGE, [-0.5, 0, 0, 0, 1, 0], [1, 0, 0, 0, 1, 0]),
    ],
)
def test_qualifiers_mean_the_same_to_every_kind(qualifier, misses, slopes):
    bounds = dict(upper=2, tolerance=0.25, qualifier=qualifier, weight=0.5)
    evaluator = Evaluator().conventional([1], **bounds)
    evaluator.integral([1], 1, **bounds).stress([1], 1, **bounds)
    for value, miss, slope in zip([0.5, 1, 1.5, 2, 3, np.nan], misses, slopes):
        x = reals(value)
        assert_array_equal(evaluator.compute_residuals({T: x}, x), [4 * miss] * 3)
        assert_array_equal(evaluator.compute_jacobian({T: x}, {T: reals(1)}, x), [4 * slope] * 3)


def test_a_worked_example():
    evaluator = Evaluator().conventional([0, 1]).conventional([5, 5, 5], code=R)
    evaluator.conventional([], weight=9).conventional([0.5], weight=3)
    evaluator.integral([1], code=R).integral([2, 3, 100], 1, tolerance=2, weight=3)
    evaluator.color(TRISTIMULUS, 1, 4, 0.5, weight=5, weights=[1, 2, 3, 4, 5, 6])
    evaluator.color(LAB, 0, code=R).stress([2], 1, weight=0.5).stress([1, 1, 1], 9)
    weights = reals(2, 3, 5, 7)
    evaluator.set_weights(*weights)
    spectra, thicknesses = {T: reals(1, 1)}, reals(2, 3)

    # The targets on R are absent: they keep their rows, and count in the mean of their kind.
    misses = reals(1, 0, 0, 0, 0, 0.5, 0, 2, 6, 0, 3, -4)
    shares = reals(1 / 2, 1 / 2, 1 / 3, 1 / 3, 1 / 3, 3, 1 / 2, 3 / 2, 5 / 2, 1 / 2, 1 / 4, 1 / 2)
    scales = np.sqrt(2 * np.repeat(weights, [6, 2, 2, 2]) * shares)
    assert_allclose(evaluator.compute_residuals(spectra, thicknesses), scales * misses, 1e-14)

    sums = reals(1.25, 6, 90, 10.25)
    assert_allclose(partial_merits(evaluator, spectra, thicknesses, False) ** 2, sums, 1e-14)
    assert_allclose(partial_merits(evaluator, spectra, thicknesses, True) ** 2, weights * sums)
    assert_allclose(evaluator.compute_merit(spectra, thicknesses) ** 2, weights @ sums, 1e-14)


def test_derivatives_of_all_kinds_together():
    check_all_derivatives(mixed_evaluator())


def test_needle_sensitivity_is_the_gradient_without_stress():
    evaluator = mixed_evaluator()
    check_derivative(
        lambda x: evaluator.compute_merit(spectra_at(x), THICKNESSES) ** 2,
        THICKNESSES,
        evaluator.compute_needle_sensitivity(SPECTRA, DERIVS, THICKNESSES.size),
    )
    assert evaluator.compute_needle_sensitivity(SPECTRA, {T: reals()}, 0).shape == (0,)


def test_without_targets_everything_is_zero():
    evaluator = Evaluator()
    evaluator.set_weights(np.inf, np.nan, -1, np.inf)
    assert_array_equal(every_result(evaluator, SPECTRA, DERIVS), np.zeros(1 + 4 + 4 + 4))


@pytest.mark.parametrize("weight, entry", [(0, 0), (-1, np.nan), (np.nan, np.nan)])
@pytest.mark.parametrize("kind", range(4))
def test_a_kind_without_positive_weight_leaves_the_merit_but_not_the_residuals(kind, weight, entry):
    evaluator = Evaluator().conventional([2]).integral([1], 2).stress([1], 2)
    evaluator.color(TRISTIMULUS, 0, 2, weights=[1, 1, 1])
    evaluator.set_weights(*np.where(np.arange(4) == kind, weight, 1))
    x, one = reals(3), {T: reals(1)}
    rows = np.where(np.arange(4) == kind, entry, np.sqrt(2))
    assert evaluator.compute_merit({T: x}, x) == np.sqrt(3)
    assert evaluator.compute_gradient({T: x}, one, x) == [6]
    assert_array_equal(evaluator.compute_residuals({T: x}, x), rows)
    assert_array_equal(evaluator.compute_jacobian({T: x}, one, x), rows)
    assert_array_equal(partial_merits(evaluator, {T: x}, x, True)[kind], entry)


@pytest.mark.parametrize(
    "view",
    [lambda a: np.column_stack([a, -a, a])[:, 2], lambda a: a[::-1].copy()[::-1]],
    ids=["column", "backwards"],
)
def test_strided_arrays_give_the_same_bits(view):
    evaluator = mixed_evaluator()
    spectra, derivs = ({code: view(a) for code, a in table.items()} for table in (SPECTRA, DERIVS))
    assert not spectra[T].flags.contiguous
    assert_array_equal(
        every_result(evaluator, spectra, derivs), every_result(evaluator, SPECTRA, DERIVS)
    )


def test_derivatives_need_a_code_in_both_tables():
    evaluator = Evaluator(2).conventional([0]).integral([1]).color(LAB, 0, weights=[1, 1, 1])
    evaluator.stress([3], 1)
    for spectra, derivs in [({T: reals(1)}, {R: reals(1)}), ({}, {T: reals(1, 1)})]:
        assert_array_equal(evaluator.compute_gradient(spectra, derivs, reals(1)), [12, 0])
        jacobian = evaluator.compute_jacobian(spectra, derivs, reals(1))
        assert_allclose(jacobian, [0] * 6 + [3 * np.sqrt(2), 0])


def test_the_first_derivative_array_in_use_sets_the_parameter_count():
    evaluator = Evaluator(9).color(LAB, 0, code=1, weights=[1, 1]).color(LAB, 0, code=2)
    evaluator.integral([1, 1], code=3).conventional([], code=4).conventional([0, 0, 0], code=5)
    derivs = {}
    for code, n_values, n_params in [(1, 6, 9), (2, 74, 2), (3, 7, 3), (4, 5, 3), (5, 12, 4)]:
        derivs[code] = np.ones(n_values)
        assert evaluator.compute_gradient({}, derivs, NO_LAYERS).size == n_params


def test_an_array_with_fewer_rows_serves_the_leading_parameters():
    evaluator = Evaluator().conventional([0]).conventional([0], code=R).integral([1], code=R)
    spectra, derivs = {T: reals(1), R: reals(1)}, {T: reals(1, 2), R: reals(10)}
    assert_array_equal(evaluator.compute_gradient(spectra, derivs, NO_LAYERS), [42, 4])


def test_only_the_merit_accepts_a_short_spectrum():
    evaluator, spectra = Evaluator().conventional([0, 0, 0]), {T: reals(3, 3)}
    assert evaluator.compute_merit(spectra, NO_LAYERS) == pytest.approx(np.sqrt(6))
    short = "^index out of bounds: the len is 2 but the index is 2$"
    with raises_fault(short):
        evaluator.compute_residuals(spectra, NO_LAYERS)

    # Without a whole row of derivatives the Jacobian reads no point of the spectrum, the gradient
    # all of them.
    evaluator = Evaluator().conventional([0], code=R).conventional([0, 0, 0])
    spectra, derivs = {R: reals(1), T: reals(3, 3)}, {R: reals(1, 1), T: reals(1, 1)}
    jacobian = evaluator.compute_jacobian(spectra, derivs, NO_LAYERS)
    assert_allclose(jacobian, [np.sqrt(2)] * 2 + [0] * 6)
    with raises_fault(short):
        evaluator.compute_gradient(spectra, derivs, NO_LAYERS)


@pytest.mark.parametrize("method", ["compute_gradient", "compute_jacobian"])
@pytest.mark.parametrize(
    "add, n_rows, message",
    [
        (lambda e: e.conventional([]), 2, "^attempt to divide by zero$"),
        (lambda e: e.integral([]), 2, "^attempt to divide by zero$"),
        (lambda e: e.color(LAB, 0, weights=[1, 1]), 2, "^attempt to divide by zero$"),
        (lambda e: e.conventional(np.ones(N_POINTS + 1)), 2, "len is 37 but the index is 37$"),
        (lambda e: e.conventional(np.ones(N_POINTS)), 3, "len is 2 but the index is 2$"),
        (lambda e: e.integral(np.ones(N_POINTS)), 3, "len is 2 but the index is 2$"),
        (lambda e: e.color(LAB, 0), 1, "^index out of bounds"),
        (lambda e: e.stress([1, 1, 1]), 2, "len is 2 but the index is 2$"),
    ],
)
def test_lengths_that_contradict_two_parameters_are_a_fault(method, add, n_rows, message):
    evaluator = add(Evaluator().conventional([0], code=R))
    derivs = {R: reals(1, 1), T: np.ones(n_rows * N_POINTS)}
    with raises_fault(message):
        getattr(evaluator, method)(SPECTRA, derivs, NO_LAYERS)


def test_results_too_large_to_exist_are_a_fault():
    evaluator = Evaluator(2**63).stress([1]).stress([1])
    for method in (evaluator.compute_gradient, evaluator.compute_jacobian):
        with raises_fault("capacity overflow"):
            method({}, {}, NO_LAYERS)
