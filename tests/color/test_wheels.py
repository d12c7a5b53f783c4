"""The polar colour wheels, against painting every dot in turn."""

import numpy as np
import pytest
from faults import raises_fault
from numpy.testing import assert_array_equal
from quarzen import color

WHEELS = color.generate_lchab_polar, color.generate_lchuv_polar
D65, A = (0.31271, 0.32902), (0.44757, 0.40745)
TO_RGB = [
    [3.2404542, -1.5371385, -0.4985314],
    [-0.969266, 1.8760108, 0.041556],
    [0.0556434, -0.2040259, 1.0572252],
]


def painted(to_xyz, size, lightness, white, hues):
    image = np.zeros((size, size, 4), np.uint8)
    for radius in np.arange(size) / (size - 1):
        for angle in np.arange(hues) / (hues - 1) * 2 * np.pi:
            cos, sin = np.cos(angle), np.sin(angle)
            xyz = to_xyz(np.array([lightness, 100 * radius * cos, 100 * radius * sin]), white)
            linear = np.dot(TO_RGB, xyz / 100).clip(0, 1)
            rgb = np.where(linear <= 0.0031308, 12.92 * linear, 1.055 * linear ** (1 / 2.4) - 0.055)
            x, y = (min(int(size / 2 + d * (radius * size / 2)), size - 1) for d in (cos, -sin))
            image[y, x] = [*np.round(rgb / rgb.max() * 255), 255]
    return image.ravel()


@pytest.mark.parametrize("wheel, to_xyz", zip(WHEELS, [color.cielab_to_xyz, color.cieluv_to_xyz]))
@pytest.mark.parametrize(
    "size, lightness, white, hues", [(2, 50, D65, 3), (101, 70, A, 8), (24, 5, D65, 150)]
)
def test_wheels(wheel, to_xyz, size, lightness, white, hues):
    image = wheel(size, lightness, white, hues)
    expected = painted(to_xyz, size, lightness, np.array(white), hues)
    assert image.dtype == np.uint8
    # The wheel's own CIELUV inverse has rounded constants near black.
    assert np.abs(image.astype(int) - expected).max() <= (lightness < 8)


@pytest.mark.parametrize("wheel", WHEELS)
def test_degenerate_wheels(wheel):
    assert wheel(0, 50, D65, 2**63).size == 0
    assert list(wheel(2, 50, D65, 0)) == [0] * 16
    assert list(wheel(2, 50, D65, 1)) == [0, 0, 0, 255] + [0] * 12
    assert list(wheel(1, 50, D65, 5)) == [0, 0, 0, 255]
    assert list(wheel(3, 50, (0.3, 0), 2)[16:20]) == [0, 255, 0, 255]
    for lightness in 0, np.nan, np.inf:
        assert_array_equal(wheel(9, lightness, D65, 9)[3::4], wheel(9, 50, D65, 9)[3::4])
    with pytest.raises(ValueError, match=r"^expected a sequence of length 2 \(got 1\)$"):
        wheel(2, 50, [0.3], 3)


@pytest.mark.parametrize("wheel", WHEELS)
def test_absurd_wheels_are_refused(wheel):
    for size, hues in (2**31, 0), (2**32, 1), (4, 2**63):
        with raises_fault("capacity overflow"):
            wheel(size, 50, D65, hues)
    for size, hues in (50_000, 1), (1, 2**62), (1000, 10**7):
        with pytest.raises(MemoryError):
            wheel(size, 50, D65, hues)
