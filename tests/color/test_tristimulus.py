"""The colour of samples, singly and in batches."""

import numpy as np
import pytest
from faults import raises_fault
from numpy.testing import assert_array_equal
from quarzen import color

rng = np.random.default_rng(0)
SAMPLES, ILLUMINANT, CMFS = rng.random((303, 81)), rng.random(81), rng.random((3, 81))


def ordered_sum(terms):
    return np.cumsum(terms, axis=-1)[..., -1]


def factor(step, length=81):
    return 100 / (step * ordered_sum((ILLUMINANT * CMFS[1])[:length]))


@pytest.mark.parametrize("length", [81, 40])
def test_one_sample_to_the_bit(length):
    sample = SAMPLES[0, :length]
    sums = ordered_sum(sample * ILLUMINANT[:length] * CMFS[:, :length])
    expected = 5 * (factor(5, length) * sums)
    assert color.sample_to_xyz(sample, ILLUMINANT, *CMFS, 5) == list(expected)


@pytest.mark.parametrize(
    "samples",
    [
        SAMPLES,
        SAMPLES[:1],
        np.asfortranarray(SAMPLES),
        SAMPLES[::-2, ::-1],
        np.hstack([SAMPLES, SAMPLES]),
        np.broadcast_to(0.5, (6, 81)),
    ],
)
def test_a_batch_to_the_bit_in_any_layout(samples):
    sums = ordered_sum(samples[:, None, :81] * (ILLUMINANT * CMFS))
    batch = color.sample_to_xyz_batch(samples, ILLUMINANT, *CMFS, 5)
    assert_array_equal(batch, sums * (5 * factor(5)))


def test_no_light_and_no_samples():
    assert color.sample_to_xyz(SAMPLES[0], -ILLUMINANT, *CMFS, 1) == [0, 0, 0]
    assert color.sample_to_xyz(SAMPLES[0, :0], ILLUMINANT[:0], *CMFS, 1) == [0, 0, 0]
    for illuminant, step in (0 * ILLUMINANT, 1), (ILLUMINANT[:0], np.nan):
        batch = color.sample_to_xyz_batch(SAMPLES, illuminant, *CMFS, step)
        assert_array_equal(batch, np.zeros((303, 3)))
    assert color.sample_to_xyz_batch(SAMPLES[:0, :5], ILLUMINANT, *CMFS, 1).shape == (0, 3)


@pytest.mark.parametrize("name", ["sample", "illuminant", "cmf_x", "cmf_y", "cmf_z"])
def test_each_array_is_checked(name):
    arrays = dict(zip(["sample", "illuminant", "cmf_x", "cmf_y", "cmf_z"], SAMPLES))
    with raises_fault(f"^{name} must be contiguous"):
        color.sample_to_xyz(**arrays | {name: SAMPLES[:, 0]}, wavelength_step=1)
    misfit = np.ones(82 if name == "sample" else 80)
    with raises_fault("index out of bounds"):
        color.sample_to_xyz(**arrays | {name: misfit}, wavelength_step=1)


def test_batches_that_cannot_be_computed():
    for samples, cmfs in (SAMPLES[:, :80], CMFS), (SAMPLES[:0], CMFS[:, :80]):
        with raises_fault("index out of bounds"):
            color.sample_to_xyz_batch(samples, ILLUMINANT, *cmfs, 1)
    with pytest.raises(MemoryError):
        color.sample_to_xyz_batch(np.broadcast_to(0.5, (10**9, 81)), ILLUMINANT, *CMFS, 1)
