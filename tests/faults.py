"""Expecting the module's fault exception, which has no public name."""

import contextlib

import pytest


@contextlib.contextmanager
def raises_fault(match=None):
    with pytest.raises(BaseException, match=match) as caught:
        yield caught
    assert caught.type.__name__ == "Fault", f"{caught.value!r} is no fault"
    assert not isinstance(caught.value, Exception)
