"""The derivative checker itself."""

import numpy as np
import pytest

from derivatives import check_derivative


def test_accepts_the_right_derivative_and_no_other():
    def function(x):
        return [np.sin(x[0]) * x[1], x[1] ** 2]

    right = np.array([[2 * np.cos(1), 0], [np.sin(1), 4]])
    check_derivative(function, [1, 2], right)
    for wrong in right.T, -right, right * (1 + 1e-5), right * np.nan:
        with pytest.raises(AssertionError):
            check_derivative(function, [1, 2], wrong)
