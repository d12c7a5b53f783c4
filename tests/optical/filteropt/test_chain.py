"""The transmittance of a chain of blocks."""

import numpy as np
import pytest
from faults import raises_fault
from optical.filteropt.reference import random_complex, transmittance

from quarzen.optical import matmul_chain_transmittance

ONE, ZERO = np.ones(6, complex), np.zeros(6, complex)
IDENTITY = ONE, ZERO, ZERO, ONE
STRIDED = np.ones(12, complex)[::2]


@pytest.mark.parametrize("n_blocks", [1, 2, 11])
def test_agrees_with_the_fields_whatever_the_number_of_wavelengths(n_blocks):
    rng = np.random.default_rng(n_blocks)
    blocks = [tuple(block) for block in random_complex(rng, n_blocks, 4, 13)]
    na, ns = 2 + 0.3 * random_complex(rng, 2, 13)
    whole = matmul_chain_transmittance(blocks, na, ns)
    np.testing.assert_allclose(whole, transmittance(blocks, na, ns), rtol=1e-12)
    for nw in range(13):
        assert np.array_equal(matmul_chain_transmittance(blocks, na[:nw], ns), whole[:nw])


def test_a_bare_interface_follows_fresnel_beside_a_vanishing_denominator():
    ns = np.array([1.0, 1.5, -1.0, 2.0, 3.0, 4.0])
    result = matmul_chain_transmittance([IDENTITY], ONE, ns + 0j)
    assert not np.isfinite(result[2])
    ns = np.delete(ns, 2)
    np.testing.assert_allclose(np.delete(result, 2), 4 * ns / (1 + ns) ** 2, rtol=1e-14)


def test_no_blocks_transmit_nothing():
    assert matmul_chain_transmittance([], ONE, ONE[:0]).tolist() == [0.0] * 6


@pytest.mark.parametrize(
    "block, eff_ns, message",
    [
        (IDENTITY, ONE[:5], "the len is 5"),
        ((ONE, ZERO, ZERO, ONE[:5]), ONE, "the len is 5"),
        ((ONE, STRIDED, ZERO, ONE), ONE, "contiguous"),
    ],
)
def test_faults(block, eff_ns, message):
    with raises_fault(message):
        matmul_chain_transmittance([IDENTITY, block], ONE, eff_ns)


@pytest.mark.parametrize(
    "block, eff_ns, message",
    [
        (list(IDENTITY), ONE, "argument 'm_blocks'"),
        (IDENTITY[:3], ONE, "argument 'm_blocks'"),
        ((STRIDED,) * 4, STRIDED, "^The given array is not contiguous$"),
    ],
)
def test_type_errors(block, eff_ns, message):
    with pytest.raises(TypeError, match=message):
        matmul_chain_transmittance([block], ONE, eff_ns)
