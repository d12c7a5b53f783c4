"""The colour spaces and their Jacobians."""

import numpy as np
import pytest
from derivatives import check_derivative
from faults import raises_fault
from numpy.testing import assert_allclose, assert_array_equal
from quarzen import color
from skimage import color as skimage

WHITE = np.array([95.047, 100.0, 108.883])  # The default of scikit-image.
REF, XY = WHITE / 100, WHITE[:2] / WHITE.sum()
BLACK = np.zeros(3)
# Vivid colours, one wholly on the straight part of the response, and one partly.
COLORS = np.array([[41.24, 21.26, 1.93], [18.05, 7.22, 95.05], [0.5, 0.4, 0.3], [20, 30, 0.5]])

# A conversion, its Jacobian, the function for single rows and their further arguments.
SPACES = [
    (color.xyz_to_cielab_with_ref, color.dxyz_to_cielab_with_ref, color.dxyz_to_cielab_row, [REF]),
    (color.xyz_to_cieluv_with_ref, color.dxyz_to_cieluv_with_ref, None, [REF]),
    (color.xyz_to_cielchab_with_ref, color.dxyz_to_cielchab_with_ref, None, [REF]),
    (color.xyz_to_ciechsuv_with_ref, color.dxyz_to_ciechsuv_with_ref, None, [REF]),
    (color.xyz_to_hunterlab, color.dxyz_to_hunterlab, None, [WHITE]),
    (
        color.xyz_to_chromaticities,
        color.dxyz_to_chromaticities,
        color.dxyz_to_chromaticities_row,
        [],
    ),
    (color.xyz_to_cieyuv1960, color.dxyz_to_cieyuv1960, color.dxyz_to_cieyuv1960_row, []),
    (color.xyz_to_cieyuv1976, color.dxyz_to_cieyuv1976, color.dxyz_to_cieyuv1976_row, []),
]


def polar(rectangular):
    L, C, h = skimage.lab2lch(rectangular)
    return L, C, np.degrees(h)


@pytest.mark.parametrize("xyz", COLORS)
def test_cielab_and_cieluv(xyz):
    lab, luv = color.xyz_to_cielab(xyz, XY), color.xyz_to_cieluv(xyz, XY)
    # scikit-image rounds the constants of the straight part.
    assert_allclose([lab, luv], [skimage.xyz2lab(xyz / 100), skimage.xyz2luv(xyz / 100)], rtol=2e-5)
    assert_allclose([color.cielab_to_xyz(lab, XY), color.cieluv_to_xyz(luv, XY)], [xyz, xyz], 1e-12)

    L, C, h = polar(lab)
    assert_allclose(color.lab_to_lchab(lab), [L, C, h])
    assert_allclose(color.xyz_to_cielchab(xyz, XY), [h, L, C])
    L, C, h = polar(luv)
    assert_allclose(color.luv_to_lchuv(luv), [L, C, h])
    assert_allclose(color.lchuv_to_luv(np.array([L, C, h + 360])), luv)
    assert_allclose(color.xyz_to_ciechsuv(xyz, XY), [C, h, C / L])


@pytest.mark.parametrize("space", ["cielab", "cieluv", "cielchab", "ciechsuv"])
def test_a_prepared_white_changes_nothing(space):
    direct, prepared = (getattr(color, f"xyz_to_{space}{suffix}") for suffix in ("", "_with_ref"))
    assert_array_equal(direct(COLORS[0], XY), prepared(COLORS[0], color.xy_to_xyz_ref_white(XY)))


def test_chromaticities_and_hunter_lab():
    xyz = np.array([10.0, 20.0, 30.0])
    assert_allclose(color.xyz_to_chromaticities(xyz), [1 / 6, 1 / 3, 1 / 2, 20])
    assert_allclose(color.xyz_to_cieyuv1960(xyz), [20, 0.1, 0.3])
    assert_allclose(color.xyz_to_cieyuv1976(xyz), [20, 0.1, 0.45])
    # Hunter's own form for illuminant C, and the coefficients of ASTM D2244 for D65.
    for white, Ka, Kb in (np.array([98.043, 100, 118.115]), 175, 70), (WHITE, 172.30, 67.20):
        X, Y, Z = xyz / white
        expected = np.array([100 * Y, Ka * (X - Y), Kb * (Y - Z)]) / np.sqrt(Y)
        assert_allclose(color.xyz_to_hunterlab(xyz, white), expected, rtol=2e-4)


def test_srgb():
    for rgb in [0.8, 0.5, 0.3], [0.02, 0.03, 0.01]:
        assert_allclose(color.xyz_to_srgb(100 * skimage.rgb2xyz(np.array(rgb))), rgb, rtol=1e-3)
    assert list(color.xyz_to_srgb(np.array([0.0, 90, 0]))) == [0, 0.9999999999999999, 0]
    assert np.isnan(color.xyz_to_srgb(np.array([np.nan, 1, 1]))).all()


def test_hue_wraps_by_one_addition():
    assert color.lab_to_lchab(np.array([50, 1, -1e-300]))[2] == 360
    assert np.signbit(color.lab_to_lchab(np.array([50, 1, -0.0]))[2])


@pytest.mark.parametrize("convert, jacobian, single_row, white", SPACES)
def test_jacobians(convert, jacobian, single_row, white):
    for xyz in COLORS:
        for row, gradient in enumerate(jacobian(xyz, *white)):
            check_derivative(lambda x: convert(x, *white)[row], xyz, gradient, tolerance=1e-8)
            if single_row:
                assert_allclose(single_row(xyz, *white, row), gradient, rtol=1e-13)
        if single_row:
            assert_array_equal(single_row(xyz, *white, 1000), single_row(xyz, *white, 2))


@pytest.mark.parametrize("convert, jacobian, _, white", SPACES)
def test_black_gives_zeros(convert, jacobian, _, white):
    assert not convert(BLACK, *white).any()
    assert jacobian(BLACK, *white).any() == (convert is color.xyz_to_cielab_with_ref)


def test_the_other_guards():
    assert not color.xyz_to_chromaticities(np.array([-1.0, 1, 0])).any()
    assert not color.cieluv_to_xyz(np.array([-5.0, 1, 1]), XY).any()
    assert color.xyz_to_ciechsuv(np.array([30.0, -1, 0]), XY)[2] == 0
    assert not color.dxyz_to_cieluv_with_ref(np.array([1.0, 0, 0]), REF).any()
    assert not color.dxyz_to_cielchab_with_ref(WHITE / 2, REF).any()
    assert not color.dxyz_to_ciechsuv_with_ref(WHITE / 2, REF).any()
    at_nan = color.dxyz_to_cielab_with_ref(np.full(3, np.nan), REF)
    assert_array_equal(at_nan, color.dxyz_to_cielab_with_ref(BLACK, REF))


def test_single_rows_read_only_what_they_need():
    assert list(color.dxyz_to_chromaticities_row(BLACK[:0], 3)) == [0, 1, 0]
    assert list(color.dxyz_to_cieyuv1960_row(BLACK[:0], 0)) == [0, 1, 0]
    assert not color.dxyz_to_cieyuv1976_row(BLACK, 1).any()
    a_row = color.dxyz_to_cielab_row(WHITE[:2], REF[:2], 1)
    assert_array_equal(a_row, color.dxyz_to_cielab_with_ref(WHITE, REF)[1])
    for xyz, ref in (WHITE[:2], REF), (WHITE, REF[:2]), (WHITE[::-1], REF):
        with raises_fault():
            color.dxyz_to_cielab_row(xyz, ref, 2)


def test_only_the_leading_elements_of_a_contiguous_array_are_read():
    of_longer = color.xyz_to_cielab(COLORS.ravel(), np.append(XY, 9))
    assert_array_equal(of_longer, color.xyz_to_cielab(COLORS[0], XY))
    for xyz, xy in (WHITE[:2], XY), (WHITE, XY[:1]), (WHITE[::-1], XY), (WHITE, XY[::-1]):
        with raises_fault():
            color.xyz_to_cielab(xyz, xy)
    with pytest.raises(TypeError, match="^argument 'illuminant_xy'"):
        color.xyz_to_cielab(WHITE[::-1], list(XY))


@pytest.mark.parametrize("convert", [color.xyz_to_hunterlab] + [space[1] for space in SPACES[:5]])
def test_both_arrays_are_found_contiguous_before_either_is_found_short(convert):
    with raises_fault("not contiguous"):
        convert(WHITE[:2], np.tile(REF, 2)[::2])
    with raises_fault("the len is 2 but"):
        convert(WHITE[:2], REF[:1])
