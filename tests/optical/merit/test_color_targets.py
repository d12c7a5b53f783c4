"""Colour targets: coordinates against scikit-image and the definitions, polygons, derivatives."""

import numpy as np
import pytest
from numpy.testing import assert_allclose, assert_array_equal
from skimage.color import xyz2lab, xyz2luv

from faults import raises_fault
from optical.merit.samples import ANCHORED, BLANK, CHROMATICITIES, CHSUV, COLOR_ABOVE, COLOR_BELOW
from optical.merit.samples import HUNTER, LAB, LCHAB, LUV, NO_LAYERS, REGION, TRISTIMULUS, YUV1960
from optical.merit.samples import YUV1976, Evaluator, R, T, check_all_derivatives, reals

IDENTITY = np.eye(3).ravel()
SQUARE = [(0, 0), (1, 0), (1, 1), (0, 1)]


def score(xyz, space, component, polygon=None, **target):
    """The residual of a colour and its gradient; the spectrum and the parameters are X, Y, Z."""
    evaluator = Evaluator().color(space, component, weight=0.5, weights=IDENTITY, **target)
    if polygon is not None:
        evaluator.add_color_polygon(0, polygon)
    spectra = {T: reals(*xyz)}
    (residual,) = evaluator.compute_residuals(spectra, NO_LAYERS)
    return residual, evaluator.compute_jacobian(spectra, {T: IDENTITY}, NO_LAYERS)


def test_coordinates_of_every_space():
    X, Y, Z = xyz = reals(20, 30, 60)
    (L, a, b), (_, u, v) = xyz2lab(xyz / 100), xyz2luv(xyz / 100)
    D, root = X + 15 * Y + 3 * Z, np.sqrt(Y / 100)
    illuminant_c = 98.043, 100, 118.115
    x, y, z = xyz / illuminant_c
    expected = {
        CHROMATICITIES: [*xyz / xyz.sum(), Y],
        TRISTIMULUS: xyz,
        LAB: [L, a, b],
        LCHAB: [np.degrees(np.arctan2(b, a)) + 360, L, np.hypot(a, b)],
        YUV1960: [Y, 4 * X / D, 6 * Y / D],
        YUV1976: [Y, 4 * X / D, 9 * Y / D],
        LUV: [L, u, v],
        CHSUV: [np.hypot(u, v), np.degrees(np.arctan2(v, u)) + 360, np.hypot(u, v) / L],
        HUNTER: [100 * root, 175 * (x - y) / root, 70 * (y - z) / root],
    }
    for space, coordinates in expected.items():
        white = {"white": illuminant_c} if space == HUNTER else {}
        values = [score(xyz, space, c, **white)[0] for c in range(len(coordinates))]
        assert_allclose(values, coordinates, 1e-12, err_msg=f"space {space}")
        for beyond in (len(coordinates), 2**64 - 1):
            residual, gradient = score(xyz, space, beyond, value=2)
            assert residual == -2 and not gradient.any()


@pytest.mark.parametrize("space", range(9))
def test_derivatives_of_every_coordinate_under_every_qualifier(space):
    for component in range(4 if space == CHROMATICITIES else 3):
        for qualifier, value in [(BLANK, -1), (COLOR_ABOVE, 900), (COLOR_BELOW, -900),
                                 (ANCHORED, 1), (REGION, 0)]:  # fmt: skip
            evaluator = Evaluator().color(space, component, value, 3, qualifier, anchor=(9, 8, 7))
            evaluator.add_color_polygon(0, SQUARE)
            check_all_derivatives(evaluator)


@pytest.mark.parametrize(
    "target, residual, slope",
    [
        (dict(qualifier=COLOR_ABOVE, value=36), -3, 0.5),
        (dict(qualifier=COLOR_ABOVE, value=30), 0, 0),
        (dict(qualifier=COLOR_BELOW, value=24), 3, 0.5),
        (dict(qualifier=COLOR_BELOW, value=30), 0, 0),
        (dict(qualifier=ANCHORED, value=4, anchor=(1, 10, 1)), 8, 0.5),
        (dict(qualifier=ANCHORED, value=4), 13, 0.5),
        (dict(qualifier=BLANK, value=4, anchor=(1, 10, 1), polygon=SQUARE), 13, 0.5),
        (dict(qualifier=REGION), 0, 0),
        (dict(qualifier=REGION, polygon=SQUARE[:2]), 0, 0),
    ],
)
def test_qualifiers(target, residual, slope):
    actual, gradient = score((20, 30, 60), TRISTIMULUS, 1, tolerance=2, **target)
    assert (actual, *gradient) == (residual, 0, slope, 0)


def test_a_hue_does_not_wrap():
    hue, _ = score((40, 30, 33), LCHAB, 0)
    assert hue > 355 and score((40, 30, 33), LCHAB, 0, value=1)[0] == hue - 1


@pytest.mark.parametrize("space, component", [(CHROMATICITIES, 3), (YUV1960, 0), (YUV1976, 0)])
def test_luminance_keeps_its_slope_at_black(space, component):
    residual, gradient = score((0, 0, 0), space, component, value=5)
    assert (residual, *gradient) == (-5, 0, 1, 0)
    assert not score((0, 0, 0), space, 1)[1].any()


@pytest.mark.parametrize(
    "polygon, centroid",
    [
        (SQUARE, (0.5, 0.5)),
        (SQUARE[::-1] + SQUARE[-1:], (0.5, 0.5)),
        ([(0, 0), (2, 0), (2, 1), (1, 1), (1, 2), (0, 2)], (5 / 6, 5 / 6)),
        ([(1e8 + x, 1e8 + y) for x, y in SQUARE], (1e8 + 0.5, 1e8 + 0.5)),
        ([(1, 1), (1, 1), (2, 1), (7, 1)], (4, 1)),
        ([(3, 4)] * 3, (3, 4)),
    ],
)
def test_a_polygon_is_met_at_its_centroid_only(polygon, centroid):
    for x, y in [(0, 0), (0.25, 0), (-3, 4)]:
        point = centroid[0] + x, centroid[1] + y, 1
        residual, _ = score(point, TRISTIMULUS, 0, polygon, qualifier=REGION)
        assert_allclose(residual, np.hypot(x, y), atol=1e-14)


def test_a_vertex_of_nan_is_not_hidden():
    assert np.isnan(score((1, 1, 1), LAB, 1, [(np.nan, 0), *SQUARE], qualifier=REGION)[0])


@pytest.mark.parametrize(
    "component, second, point", [(3, None, (2, 0.2)), (2, None, (0.7, 0.1)), (0, 3, (0.1, 2))]
)
def test_the_second_coordinate_of_a_polygon(component, second, point):
    target = dict(polygon=[(0, 0)] * 3, qualifier=REGION, second=second)
    residual, _ = score((1, 2, 7), CHROMATICITIES, component, **target)
    assert residual == pytest.approx(np.hypot(*point))


def test_a_polygon_belongs_to_a_position_and_a_negligible_miss_of_it_does_not_pull():
    evaluator = Evaluator().color(LAB, 0, qualifier=REGION, weights=IDENTITY)
    evaluator.color(TRISTIMULUS, 0, tolerance=1e16, qualifier=REGION, weights=IDENTITY)
    evaluator.add_color_polygon(1, SQUARE)
    arguments = {T: reals(2, 0.5, 0)}, {T: IDENTITY}, NO_LAYERS
    assert_array_equal(evaluator.compute_gradient(*arguments), 0)
    assert_allclose(1e16 * evaluator.compute_jacobian(*arguments), [0, 0, 0, 1, 0, 0], atol=1e-8)


def test_a_spectrum_must_fit_the_weights_or_be_empty():
    assert score((), TRISTIMULUS, 0, value=2)[0] == -2
    with raises_fault("^index out of bounds: the len is 9 but the index is 9$"):
        score((1, 2, 3, 4), TRISTIMULUS, 0)
    with raises_fault("left: 2, right: 3"):
        score((1, 2), TRISTIMULUS, 0)


def test_a_colour_target_without_slope_reads_none_of_its_derivatives():
    # One met on its side, and one on the centroid of its polygon, beside a conventional target
    # whose gradient is (2/3)(1 + 2 + 3) for each of the two parameters.
    evaluator = Evaluator().conventional([0, 0, 0], code=R)
    evaluator.color(TRISTIMULUS, 1, -1, qualifier=COLOR_ABOVE, weights=IDENTITY)
    evaluator.color(TRISTIMULUS, 0, qualifier=REGION, weights=IDENTITY)
    evaluator.add_color_polygon(1, [(0, 0), (2, 0), (2, 1), (0, 1)])
    spectra = {R: reals(1, 2, 3), T: reals(1, 0.5, 0)}
    for rows in (2, 1):
        derivs = {R: np.ones(6), T: np.full(3 * rows, np.nan)}
        assert_array_equal(evaluator.compute_gradient(spectra, derivs, NO_LAYERS), [4, 4])
        assert_array_equal(evaluator.compute_needle_sensitivity(spectra, derivs, 2), [4, 4])
    # The Jacobian differentiates the distance even there.
    derivs = {R: np.ones(6), T: np.full(6, np.nan)}
    jacobian = evaluator.compute_jacobian(spectra, derivs, NO_LAYERS).reshape(5, 2)
    assert_array_equal(jacobian[3:], [[0, 0], [np.nan, np.nan]])
    with raises_fault("^index out of bounds: the len is 1 but the index is 1$"):
        evaluator.compute_jacobian(spectra, {R: np.ones(6), T: np.full(3, np.nan)}, NO_LAYERS)
