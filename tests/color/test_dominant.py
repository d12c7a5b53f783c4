"""Dominant and complementary wavelength, and purity."""

import numpy as np
import pytest
from faults import raises_fault
from numpy.testing import assert_allclose, assert_array_equal
from quarzen import color

D65 = np.array([0.31271, 0.32902])
SEARCHES = color.dominant_wavelength, color.complementary_wavelength, color.excitation_purity


def locus(observer):
    cmfs = np.array(color.cmf_xyz(observer))[:, 20 : {1: 340, 2: 342}[observer]]
    return (cmfs[:2] / cmfs.sum(axis=0)).T.copy()


def exit_point(direction, vertices):
    """Where a ray from D65 first leaves the polygon."""
    edges, offsets = np.roll(vertices, -1, axis=0) - vertices, vertices - D65
    (dx, dy), (ex, ey), (ox, oy) = direction, edges.T, offsets.T
    on_ray, on_edge = np.array([ox * ey - oy * ex, ox * dy - oy * dx]) / (dx * ey - dy * ex)
    return D65 + direction * on_ray[(on_ray > 0) & (on_edge >= 0) & (on_edge <= 1)].min()


@pytest.mark.parametrize(
    "xy, observer, dominant, complementary",
    [
        ((0.15, 0.1), 1, 471, 572),
        ((0.15, 0.1), 2, 464, 567),
        ((0.35, 0.2), 1, -533, 533),
        ((0.35, 0.2), 2, -527, 527),
        ((0.05, 0.9), 1, 521, -521),
    ],
)
def test_known_stimuli(xy, observer, dominant, complementary):
    found = [search(np.array(xy), D65, observer) for search in SEARCHES]
    assert (found[0][0], found[1][0]) == (dominant, complementary)
    batch = color.dominant_wavelength_batch(np.array([xy]), D65, observer)
    assert_array_equal(batch, [[dominant, complementary, found[2]]])


@pytest.mark.parametrize("observer", [1, 2])
def test_a_ray_through_a_vertex_never_slips_between_two_edges(observer):
    vertices = locus(observer)[1:-1]
    for purity in 1, 0.5:
        stimuli = np.asfortranarray(D65 + purity * (vertices - D65))
        batch = color.dominant_wavelength_batch(stimuli, D65, observer)
        assert not np.isnan(batch).any()
        # Towards its ends the locus all but stands still.
        assert_array_equal(batch[40:280, 0], np.arange(421, 661))
        assert_allclose(batch[40:280, 2], purity, rtol=1e-12)


@pytest.mark.parametrize("observer", [1, 2])
def test_crossings_in_every_direction(observer):
    angles = np.arange(0.05, 2 * np.pi, 0.1)
    along_the_axes = [[1, 0], [0, 1], [-1, 0], [0, -1]]
    for direction in np.vstack([np.c_[np.cos(angles), np.sin(angles)], along_the_axes]):
        xy = D65 + 0.05 * direction
        ahead, behind = (exit_point(sign * direction, locus(observer)) for sign in (1, -1))
        wavelength, xy_wl, xy_cwl = color.dominant_wavelength(xy, D65, observer)
        assert_allclose([xy_wl, xy_cwl], [ahead, behind if wavelength < 0 else ahead], atol=1e-12)
        assert_allclose(color.complementary_wavelength(xy, D65, observer)[1], behind, atol=1e-12)
        purity = color.excitation_purity(xy, D65, observer)
        assert purity == pytest.approx(0.05 / np.linalg.norm(ahead - D65))


@pytest.mark.parametrize("observer", [1, 2])
def test_worked_geometry(observer):
    vertices = locus(observer)
    purple = np.array([0.35, 0.2])
    wavelength, on_purples, beyond = color.dominant_wavelength(purple, D65, observer)
    first, last = vertices[0], vertices[-1]
    (ax, ay), (bx, by) = last - first, on_purples - first
    assert ax * by - ay * bx == pytest.approx(0, abs=1e-15)
    assert np.linalg.norm(beyond - vertices[int(-wavelength) - 380]) < 2e-3
    assert color.complementary_wavelength(purple, D65, observer) == (-wavelength, beyond, beyond)
    assert 0 < color.excitation_purity(purple, D65, observer) < 1
    vertex = vertices[550 - 380]
    found = [search(vertex, D65, observer) for search in SEARCHES]
    assert (found[0][0], found[1][0]) == (550, -550)
    assert found[2] == pytest.approx(1, rel=1e-12)


def test_stimuli_without_a_direction():
    stimuli = np.array([D65, D65 + 1e-13, [np.nan, 0.3], [0.3, np.inf]])
    assert all(search(xy, D65, 1) is None for search in SEARCHES for xy in stimuli)
    assert np.isnan(color.dominant_wavelength_batch(stimuli, D65, 1)).all()


@pytest.mark.parametrize("search", [*SEARCHES, color.dominant_wavelength_batch])
def test_none_goes_before_the_fault_of_a_short_array(search):
    short = np.ones(1) if search in SEARCHES else np.ones((3, 1))
    assert search(short, D65, 3) is None
    assert search(short, D65[::-1], 1) is None
    for xy, xy_n in (short, D65), (np.repeat(short, 2, axis=-1), D65[:1]):
        with raises_fault():
            search(xy, xy_n, 1)


def test_an_empty_batch_has_no_columns():
    assert color.dominant_wavelength_batch(np.empty((0, 1)), D65, 1).shape == (0, 0)
