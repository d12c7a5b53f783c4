"""Tables, resampling, black bodies and reference whites."""

import numpy as np
import pytest
from faults import raises_fault
from numpy.testing import assert_allclose, assert_array_equal
from quarzen import color
from scipy import constants

GRID = np.arange(380.0, 781.0)
TABULATED = [1, 2, 3, 4, 5, 6, 9]
BLACK_BODY, CUSTOM = 8, 10


def cmfs(observer=1):
    return np.array(color.cmf_xyz(observer))[:, 20:421]


def chromaticity(xyz):
    return np.divide(xyz, np.sum(xyz))[:2]


def planck(temperature, nanometres):
    h, c, k, metres = constants.h, constants.c, constants.k, nanometres * 1e-9
    return 2 * np.pi * h * c**2 / metres**5 / np.expm1(h * c / (metres * k * temperature))


def xyz_of(wavelengths, values):
    return color.calculate_xyz(np.array(wavelengths, float), np.array(values, float))


@pytest.mark.parametrize(
    "observer, at_380, peak, last_blue",
    [
        (1, [0.001368, 0.000039, 0.006450001], 555, 649),
        (2, [0.000159952, 0.000017364, 0.000704776], 557, 559),
    ],
)
def test_colour_matching_functions(observer, at_380, peak, last_blue):
    assert_array_equal(color.standard_wavelengths(), GRID)
    assert_array_equal(color.cmf_wavelengths(), np.arange(360, 831))
    bars = [bar(observer) for bar in (color.cmf_x_bar, color.cmf_y_bar, color.cmf_z_bar)]
    assert_array_equal(bars, color.cmf_xyz(observer))
    assert [bar[20] for bar in bars] == at_380
    assert bars[1][peak - 360] == 1
    assert np.flatnonzero(bars[2])[-1] == last_blue - 360
    assert_allclose(np.sum(bars, axis=1), np.sum(bars[1]), rtol=4e-4)  # Equal energy is white.


@pytest.mark.parametrize("observer", [0, 3, 255])
def test_an_unknown_observer_gives_none(observer):
    for table in color.cmf_x_bar, color.cmf_y_bar, color.cmf_z_bar, color.cmf_xyz:
        assert table(observer) is None
    assert color.get_illuminant_xy(5, observer) is None
    assert color.get_blackbody_xy(3000, observer) is None
    assert color.spectrum_to_xy(GRID, GRID, observer) is None
    assert color.get_illuminant_chromaticity(5, observer) is None
    assert color.get_reference_white_xyz(5, observer) is None


def test_a_source_is_summed_in_order_of_wavelength():
    values = np.random.default_rng(0).random(401)
    assert xyz_of(GRID, values) == list(683 * np.cumsum(values * cmfs(), axis=1)[:, -1])


@pytest.mark.parametrize(
    "wavelengths, values, knots, knot_values",
    [
        ([400, 512.5, 600], [1, 5, 3], [400, 512.5, 600], [1, 5, 3]),
        ([900, 100, 500], [3, 1, 7], [100, 500, 900], [1, 7, 3]),
        ([4e-7, 5e-7, 6e-7], [1, 2, 4], [400, 500, 600], [1, 2, 4]),
        ([500, 600, 500.0004, 400], [2, 3, 5, 1], [400, 500, 600], [1, 5, 3]),
        ([np.nan, -5, 500, np.inf], [9, 1, 2, 2], [0, 500], [1, 2]),
        ([700, 400], [1, 4, 2, 3], [400, 500, 600, 700], [1, 4, 2, 3]),
        ([4e-7, 700], [0, 1], [400, 700], [0, 1]),
        ([500, 500], [7], [500], [7]),
    ],
)
def test_resampling(wavelengths, values, knots, knot_values):
    expected = 683 * cmfs() @ np.interp(GRID, knots, knot_values)
    assert_allclose(xyz_of(wavelengths, values), expected, rtol=1e-13)


def test_a_range_without_width_has_no_value_at_its_wavelength():
    assert np.isnan(xyz_of([500, 500], [1, 2])).all()


@pytest.mark.parametrize(
    "function",
    [
        color.calculate_xyz,
        color.calculate_cct_duv,
        color.calculate_cri,
        lambda *spectrum: color.spectrum_to_xy(*spectrum, 1),
        lambda *spectrum: color.get_reference_white_xyz(CUSTOM, 1, 0, *spectrum),
    ],
)
def test_unusable_spectra(function):
    assert function(GRID, GRID) is not None
    for wavelengths, values in [
        (GRID[:0], GRID[:0]),
        (GRID[:1], GRID[:1]),
        (GRID[:3], GRID[:2]),
        (GRID[::2], GRID[:201]),
        (GRID[:201], GRID[::2]),
    ]:
        assert function(wavelengths, values) is None
    for wavelengths, values in (GRID[:2], GRID[:0]), (np.array([400, np.nan]), GRID):
        with raises_fault():
            function(wavelengths, values)


@pytest.mark.parametrize("temperature", [1200, 6500, 1e5])
def test_black_bodies_follow_plancks_law(temperature):
    # The module's radiation constants differ from today's in the seventh digit.
    spectrum, infrared = planck(temperature, GRID), np.array([500.0, 1064.0, 10600.0])
    fraction = spectrum * 1e-9 / (constants.sigma * temperature**4)
    assert_allclose(color.blackbody_spectrum(temperature), fraction, rtol=2e-5)
    raw = color.blackbody_spectrum_at(temperature, infrared)
    assert_allclose(raw, planck(temperature, infrared), rtol=2e-5)
    for observer in 1, 2:
        xy = color.get_blackbody_xy(temperature, observer)
        assert_allclose(xy, chromaticity(cmfs(observer) @ spectrum), atol=1e-7)
        assert color.get_illuminant_chromaticity(BLACK_BODY, observer, temperature) == xy
        white = color.get_reference_white_xyz(BLACK_BODY, observer, temperature)
        assert_allclose(chromaticity(white), xy, rtol=1e-13)
    assert color.cct_to_xy(temperature) == color.get_blackbody_xy(temperature, 1)


def test_degenerate_black_bodies():
    assert color.blackbody_spectrum_at(0, GRID).shape == (0,)
    assert color.blackbody_spectrum_at(np.nan, GRID).shape == (401,)
    assert color.get_reference_white_xyz(BLACK_BODY, 1, 10) == [0, 0, 0]
    assert_array_equal(color.get_reference_white_xyz(BLACK_BODY, 1, 0), [np.nan, 100, np.nan])
    with raises_fault("^wavelengths must be contiguous"):
        color.blackbody_spectrum_at(0, GRID[::2])


@pytest.mark.parametrize("observer", [1, 2])
@pytest.mark.parametrize("illuminant", TABULATED)
def test_spectra_reproduce_the_published_white_points(illuminant, observer):
    published = color.get_illuminant_xy(illuminant, observer)
    white = color.get_reference_white_xyz(illuminant, observer)
    assert white[1] == 100
    assert_allclose(chromaticity(white), published, atol=1e-4)
    assert color.get_illuminant_chromaticity(illuminant, observer) == published


def test_custom_and_default_whites():
    xyz = cmfs(2) @ GRID
    spectrum = {"wavelengths": GRID, "values": GRID}
    assert_allclose(color.spectrum_to_xy(GRID, GRID, 2), chromaticity(xyz))
    assert_allclose(color.get_illuminant_chromaticity(CUSTOM, 2, **spectrum), chromaticity(xyz))
    assert_allclose(color.get_reference_white_xyz(CUSTOM, 2, **spectrum), 100 * xyz / xyz[1])
    assert color.get_illuminant_chromaticity(BLACK_BODY, 1) == color.cct_to_xy(6500)
    assert color.get_illuminant_xy(5, 1) == [0.31271, 0.32902]
    assert color.get_illuminant_xy(BLACK_BODY, 1) is None


@pytest.mark.parametrize(
    "query", [color.get_illuminant_chromaticity, color.get_reference_white_xyz]
)
def test_whites_that_give_none(query):
    for illuminant in 0, 7, 11, CUSTOM:
        assert query(illuminant, 1, wavelengths=GRID) is None
    assert query(5, 1, wavelengths=GRID[::2], values=GRID) is None
    assert query(5, 1, wavelengths=GRID[::2]) == query(5, 1)
