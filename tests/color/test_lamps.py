"""Correlated colour temperature and colour rendering."""

import re
from pathlib import Path

import numpy as np
import pytest
from faults import raises_fault
from numpy.testing import assert_allclose
from quarzen import color

GRID = np.arange(380.0, 781.0)
CMFS = np.array(color.cmf_xyz(1))[:, 20:421]


def stored_tables(file, start):
    """The 5 nm tables of a data file from the name `start` on, lifted to the standard grid."""
    source = (Path(__file__).parents[2] / "src/color/data" / file).read_text()
    figures = np.array(re.findall(r"(-?[\d.]+),", source.split(start)[1]), float)
    return np.array([np.interp(GRID, GRID[::5], table) for table in figures.reshape(-1, 81)])


TEST_COLORS = stored_tables("test_colors.cpp", "test_colors")
DAYLIGHT = stored_tables("illuminants.cpp", "daylight_s0")


def uv_of(xyz):
    X, Y, Z = xyz
    return np.array([4 * X, 6 * Y]) / (X + 15 * Y + 3 * Z)


def off_the_locus(temperature, duv):
    """The x, y at `duv` along the normal of the Planckian locus."""

    def locus(kelvin):
        return uv_of(CMFS @ color.blackbody_spectrum(kelvin))

    du, dv = locus(temperature * 1.0001) - locus(temperature / 1.0001)
    u, v = locus(temperature) + duv * np.array([dv, -du]) / np.hypot(du, dv)
    return np.array([3 * u, 2 * v]) / (2 * u - 8 * v + 4)


def daylight(T):
    cool, warm = [-2.0064e9, 1.9018e6, 247.48, 0.23704], [-4.607e9, 2.9678e6, 99.11, 0.244063]
    x = np.polyval(warm if T < 7000 else cool, 1 / T)
    factors = [[0.2562, -0.7341, 0.0241], [-1.7703, 5.9114, -1.3515], [-31.4424, 30.0717, 0.03]]
    M = np.dot(factors, [x, np.polyval([-3, 2.87, -0.275], x), 1])
    return M / M[0] @ DAYLIGHT


def special_indices(lamp, cct):
    """CIE 13.3; column 0 is the illuminant itself."""

    def scene(spectrum):
        xyz = CMFS * spectrum @ np.vstack([np.ones(401), TEST_COLORS]).T
        return uv_of(xyz), 25 * np.cbrt(100 * xyz[1] / xyz[1, 0]) - 17

    def cd(u, v):
        return np.array([4 - u - 10 * v, 1.708 * v + 0.404 - 1.481 * u]) / v

    uv_k, W_k = scene(lamp)
    uv_r, W_r = scene(color.blackbody_spectrum(cct) if cct <= 5000 else daylight(cct))
    c, d = cd(*uv_k) * (cd(*uv_r) / cd(*uv_k))[:, :1]
    adapted = np.array([10.872 + 0.404 * c - 4 * d, 5.52 + 0 * c]) / (16.518 + 1.481 * c - d)
    shift = 13 * (W_k * (adapted - uv_r[:, :1]) - W_r * (uv_r - uv_r[:, :1]))
    return 100 - 4.6 * np.linalg.norm([W_k - W_r, *shift], axis=0)[1:]


def band(centre, width):
    return np.exp(-(((GRID - centre) / width) ** 2))


def led(blue):
    return blue * band(450, 12) + band(570, 70)


@pytest.mark.parametrize("duv", [-0.049, 0, 0.02, 0.049])
def test_cct_and_duv_are_the_foot_and_the_length_of_the_normal(duv):
    for temperature in [1000.1, *np.geomspace(1010, 9e5, 40)]:
        found = color.xy_to_cct_duv(*off_the_locus(temperature, duv))
        assert_allclose([1e6 / found[0], found[1]], [1e6 / temperature, duv], rtol=1e-4, atol=1e-8)


def test_worked_values():
    cct, duv = color.xy_to_cct_duv(0.31271, 0.32902)  # D65
    assert 6500 < cct < 6510 and 0 < duv < 0.005
    cct, duv = color.xy_to_cct_duv(*color.cct_to_xy(2856))
    assert abs(cct - 2856) < 1e-3 and abs(duv) < 1e-9
    assert_allclose(color.cct_to_xy(2856), color.get_illuminant_xy(1, 1), atol=1e-4)
    general, special, cct, duv = color.calculate_cri(GRID, color.blackbody_spectrum(2856))
    assert_allclose([general, *special], 100, atol=1e-6)
    assert abs(cct - 2856) < 0.01 and abs(duv) < 1e-6


def test_the_ends_of_the_temperature_range():
    for temperature in 1000, 1e6:
        assert color.xy_to_cct_duv(*color.cct_to_xy(temperature))[0] == pytest.approx(temperature)
    for beyond in (999, 0), (1.1e6, 0), (4000, 0.051), (4000, -0.051):
        assert color.xy_to_cct_duv(*off_the_locus(*beyond)) is None
    assert np.isnan(color.xy_to_cct_duv(0.3, 0)).all()
    assert np.isnan(color.calculate_cct_duv(GRID, 0 * GRID)).all()


def test_the_reference_illuminants_render_perfectly():
    for lamp, tolerance in [
        (color.blackbody_spectrum(2856), 1e-6),
        (color.blackbody_spectrum(4999), 1e-5),
        (daylight(5010), 0.1),
        (daylight(20000), 0.1),
    ]:
        assert_allclose(color.calculate_cri(GRID, lamp)[1], [100] * 14, atol=tolerance)


@pytest.mark.parametrize(
    "lamp", [led(0.5), led(1.6), led(2.5), color.blackbody_spectrum(5001), 1e-30 * led(1)]
)
def test_rendering_against_the_standard(lamp):
    general, special, cct, duv = color.calculate_cri(GRID, lamp)
    assert (cct, duv) == color.calculate_cct_duv(GRID, lamp)
    assert_allclose(special, special_indices(lamp, cct), atol=1e-8)
    assert general == pytest.approx(np.mean(special[:8]), abs=1e-12)


def test_lamps_without_an_index_lose_only_their_own_row():
    two_lines = band(604, 2) + 0.95 * band(485, 2)  # Adapts a sample out of the xy triangle.
    assert color.calculate_cct_duv(GRID, two_lines) is not None
    lamps = [led(1), 0 * GRID, color.blackbody_spectrum(26000), band(530, 20), two_lines, led(2)]
    singly = [color.calculate_cri(GRID, lamp) for lamp in lamps]
    assert [index is None for index in singly] == [False, True, True, True, True, False]
    assert color.calculate_cri_with_light_source(GRID, np.array(lamps), np.ones(401)) == singly


def test_a_batch_multiplies_each_row_by_the_source():
    filters = np.random.default_rng(0).uniform(0.5, 1, (401, 50)).T
    source, ends = led(1), GRID[[0, -1]]

    def batch(wavelengths, light):
        return color.calculate_cri_with_light_source(wavelengths, filters, light)

    expected = [color.calculate_cri(GRID, row * source) for row in filters]
    assert None not in expected
    assert batch(GRID, source) == batch(GRID, np.append(source, 7)) == expected
    assert batch(GRID, source[:400]) == [None] * 50
    assert batch(ends, source[:400])[3] == color.calculate_cri(ends, (filters[3] * source)[:400])
    assert batch(GRID, source[::-1]) == batch(GRID[::-1], source) == []
    with raises_fault():
        batch(ends, source[:0])
