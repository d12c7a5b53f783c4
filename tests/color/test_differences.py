"""Colour differences, and the contours drawn with them."""

from functools import partial
from pathlib import Path

import numpy as np
import pytest
from faults import raises_fault
from numpy.testing import assert_allclose, assert_array_equal
from quarzen import color
from skimage import color as skimage

D65 = np.array([0.31271, 0.32902])
LAB, CHROMATICITIES, YUV1976, XYZ, HLC, LUV = range(6)
ORANGE = np.array([50.0, 20.0, 30.0])

# A contour function and the difference that it draws.
CIE76 = color.color_spec_contour_cie76, skimage.deltaE_cie76
CIE94 = partial(color.color_spec_contour_cie94, textiles=False), color.delta_e_cie94
TEXTILES = partial(CIE94[0], textiles=True), partial(CIE94[1], textiles=True)
CMC = color.color_spec_contour_cmc_lc, color.delta_e_cmc
CIE2000 = color.color_spec_contour_cie2000, color.delta_e_cie2000


def ring(formula, reference=ORANGE, delta_e=2, segments=24, space=LAB, output=LAB, white=D65):
    reference = np.array(reference, float)
    return formula[0](reference, space, delta_e, white, segments, output_space=output)


def on_lightness(L, points):
    return np.insert(points, 0, L, axis=1)


def test_ciede2000_on_the_pairs_of_sharma_wu_and_dalal():
    table = np.loadtxt(Path(skimage.__file__).parent / "tests/ciede2000_test_data.txt")
    assert len(table) == 34
    for first, second, published in zip(table[:, 2:5], table[:, 17:20], table[:, 15]):
        assert round(color.delta_e_cie2000(first, second), 4) == published
        assert round(color.delta_e_cie2000(second, first), 4) == published


@pytest.mark.parametrize(
    "ours, theirs",
    [
        (color.delta_e_cie94, skimage.deltaE_ciede94),
        (TEXTILES[1], partial(skimage.deltaE_ciede94, kL=2, k1=0.048, k2=0.014)),
        (color.delta_e_cmc, partial(skimage.deltaE_cmc, kL=2)),
        (partial(color.delta_e_cmc, l_coef=1, c_coef=3), partial(skimage.deltaE_cmc, kC=3)),
        (color.delta_e_cie2000, skimage.deltaE_ciede2000),
    ],
)
def test_differences_against_scikit_image(ours, theirs):
    first, second = np.random.default_rng(0).uniform([0, -90, -90], [100, 90, 90], (2, 500, 3))
    first[0, 1:] = 0
    assert_allclose(list(map(ours, first, second)), theirs(first, second), rtol=1e-10)
    assert ours(ORANGE, ORANGE) == 0
    assert np.isnan(ours(ORANGE, np.array([50, np.nan, 0])))


@pytest.mark.parametrize("hue", [164, 345])
def test_cmc_weights_at_the_ends_of_their_ranges(hue):
    # A hue at either end of 164° to 345° takes that range's term; at equal chroma only it counts.
    C, turn, T = 20, 1e-3, 0.56 + abs(0.2 * np.cos(np.radians(hue + 168)))
    reference, sample = (
        np.array([50, C * np.cos(np.radians(h)), C * np.sin(np.radians(h))])
        for h in (hue, hue + turn)
    )
    assert color.lab_to_lchab(reference)[2] == hue
    S_C = 0.0638 * C / (1 + 0.0131 * C) + 0.638
    F = np.sqrt(C**4 / (C**4 + 1900))
    expected = 2 * C * np.sin(np.radians(turn) / 2) / (S_C * (F * T + 1 - F))
    assert color.delta_e_cmc(reference, sample) == pytest.approx(expected, 1e-6)
    # Below a lightness of 16 the lightness weight is constant.
    for L, S_L in (16, 0.040975 * 16 / (1 + 0.01765 * 16)), (15.5, 0.511):
        darker = color.delta_e_cmc(np.array([L, 0.0, 0]), np.array([L - 1, 0.0, 0]))
        assert darker == pytest.approx(1 / (2 * S_L), 1e-14)


@pytest.mark.parametrize("formula", [CIE76, CIE94, TEXTILES, CMC, CIE2000])
@pytest.mark.parametrize(
    "reference", [ORANGE, [10, -40, -25], [50, 0, 0], [50, 0.3, -0.2], [50, 0, 1.4], [50, 2.3, 0]]
)
def test_a_contour_runs_once_round_its_reference_at_the_difference(formula, reference):
    reference = np.array(reference, float)
    points = ring(formula, reference)
    assert points.shape == (25, 2)
    differences = [formula[1](reference, lab) for lab in on_lightness(reference[0], points)]
    assert_allclose(differences, 2, atol=1e-6, rtol=0)
    turns = np.diff(np.unwrap(np.angle((points - reference[1:]) @ [1, 1j])))
    assert turns.min() > 0 and turns.sum() == pytest.approx(2 * np.pi)


def test_where_contours_start():
    assert_allclose(ring(CIE76, segments=4), [[22, 30], [20, 32], [18, 30], [20, 28], [22, 30]])
    assert ring(CIE2000)[0, 1] == 30
    C = np.hypot(20, 30)
    for delta_e in 2, -2:
        outwards = delta_e * (1 + 0.045 * C) / C
        assert_allclose(ring(CIE94, delta_e=delta_e)[0], ORANGE[1:] * (1 + outwards), rtol=1e-14)


@pytest.mark.parametrize("formula", [CIE76, CIE94, CMC, CIE2000])
def test_degenerate_contours(formula):
    assert_allclose(ring(formula, delta_e=0), [ORANGE[1:]] * 25)
    assert_array_equal(ring(formula, segments=0), [[np.nan, np.nan]])
    for hostile in np.nan, np.inf, 1e300:
        assert ring(formula, delta_e=hostile).shape == (25, 2)
        assert ring(formula, [50, hostile, 0]).shape == (25, 2)


def test_differences_that_no_colour_has():
    assert np.linalg.norm(ring(CIE2000, [50, 0, 0], 60), axis=1).min() > 1e44
    assert_allclose(ring(CIE2000, delta_e=-2), [ORANGE[1:]] * 25)
    assert_allclose(ring(CIE94, [50, 0, 0], -2)[:, 1], 0, atol=1e-9)


def test_every_input_and_output_space():
    xyz, (L, C, h) = color.cielab_to_xyz(ORANGE, D65), color.lab_to_lchab(ORANGE)
    for space, reference in [
        (CHROMATICITIES, color.xyz_to_chromaticities(xyz)[[0, 1, 3]]),
        (YUV1976, color.xyz_to_cieyuv1976(xyz)),
        (XYZ, xyz),
        (HLC, [C, h, L]),
    ]:
        assert_allclose(ring(CIE76, reference, space=space, output=LUV), ring(CIE76, output=LUV))

    colors = [color.cielab_to_xyz(lab, D65) for lab in on_lightness(50, ring(CIE76))]
    for output, pair_of in [
        (CHROMATICITIES, lambda xyz: color.xyz_to_chromaticities(xyz)[:2]),
        (YUV1976, lambda xyz: color.xyz_to_cieyuv1976(xyz)[1:]),
        (HLC, lambda xyz: color.xyz_to_cielab(xyz, D65)[1:]),
        (LUV, lambda xyz: color.xyz_to_cieluv(xyz, D65)[1:]),
    ]:
        assert_allclose(ring(CIE76, output=output), list(map(pair_of, colors)))

    assert_array_equal(ring(CIE76, [0.3, 0, 20], space=CHROMATICITIES), ring(CIE76, [0, 0, 0]))
    assert_array_equal(ring(CIE76, [20, 1, 0], space=YUV1976), ring(CIE76, [0, 20, 0], space=XYZ))


@pytest.mark.parametrize(
    "request_, message",
    [
        ({"space": LUV, "reference": []}, "^Unsupported input color space code: 5$"),
        ({"output": XYZ}, "^Unsupported output color space code: 3$"),
        ({"output": 255}, "^Unsupported output color space code: 255$"),
        ({"reference": [50, 0]}, "index out of bounds"),
        ({"white": D65[:1], "output": XYZ}, "index out of bounds"),
        ({"white": D65[::-1]}, "not contiguous"),
        ({"segments": 2**60}, "capacity overflow"),
        ({"segments": 2**64 - 1}, "capacity overflow"),
    ],
)
def test_contour_faults(request_, message):
    with raises_fault(message):
        ring(CMC, **request_)


def test_an_absurd_contour_is_refused():
    with pytest.raises(MemoryError):
        ring(CIE2000, segments=10**8)
