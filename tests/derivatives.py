"""The one check that every analytic derivative, gradient and Jacobian goes through."""

import numpy as np


def central_differences(function, x, step):
    """Row j is the derivative of `function` with respect to x[j], to fourth order in `step`."""
    x = np.array(x, dtype=float, ndmin=1)

    def difference(offset):
        # Copies, because some read-outs hand out the same array on every call.
        return np.array(function(x + offset)) - np.array(function(x - offset))

    return np.array(
        [(8 * difference(h) - difference(2 * h)) / (12 * step) for h in step * np.eye(x.size)]
    )


def assert_close(actual, expected, tolerance):
    """Agreement within `tolerance` of the largest expected element, which must not be zero."""
    scale = np.max(np.abs(expected))
    assert 0 < scale < np.inf, "nothing to compare with"
    error = np.max(np.abs(np.reshape(actual, np.shape(expected)) - expected)) / scale
    assert error <= tolerance, f"off by {error:.3g} of the largest element"


def check_derivative(function, x, analytic, step=1e-4, tolerance=1e-6):
    """`analytic` holds one row per element of `x`: flat, or with the parameter as first axis."""
    analytic = np.array(analytic)
    assert_close(analytic, central_differences(function, x, step), tolerance)
