"""No input ends the process, spoils an object or leaks.

A crash would take pytest with it, so each check runs in a process of its own.
"""

import ctypes
import gc
import sys

import numpy as np
import pytest

from processes import not_sanitized, run_script
from python import hostile
from quarzen.optical import PyKoraProps, PyMeritEvaluator
from stacks import LOSSLESS, Code


def check_survival():
    tally = hostile.run(range(200))
    assert len(hostile.OPERATIONS) == 65 + 5 + 52 + 21 + 2  # The last two are constructors.
    for operation in hostile.OPERATIONS:
        assert tally[operation], f"{operation} never got through"


class Mallinfo(ctypes.Structure):
    _names = "arena ordblks smblks hblks hblkhd usmblks fsmblks uordblks fordblks keepcost"
    _fields_ = [(name, ctypes.c_size_t) for name in _names.split()]


def check_no_growth(work, tolerance):
    """Once `work` has filled the caches, repeating it holds no more bytes and no more references.

    Its arguments are made afresh, so a reference that leaks to one of them counts as bytes.
    """
    mallinfo = ctypes.CDLL(None).mallinfo2
    mallinfo.restype = Mallinfo
    lasting = None, True, False, PyKoraProps, PyMeritEvaluator, np.dtype(float), np.dtype(complex)
    held = np.zeros((4, 1 + len(lasting)), int)
    for row in held:
        work()
        gc.collect()
        sys._clear_type_cache()
        row[:] = mallinfo().uordblks + mallinfo().hblkhd, *map(sys.getrefcount, lasting)
    n_bytes, *references = np.diff(held, axis=0).min(axis=0)
    assert n_bytes <= tolerance and max(references) <= 0, held


def check_hostile_calls_do_not_leak():
    check_no_growth(lambda: hostile.run(range(40)), tolerance=1000)


def check_an_optimiser_does_not_grow():
    props = LOSSLESS.build()

    def iterate():
        for _ in range(10_000):
            props.forward(True)
            props.get_spectral(Code.Refl)
            props.get_spectral_deriv(Code.Refl)

    check_no_growth(iterate, tolerance=1000)


@pytest.mark.parametrize(
    "check",
    [
        check_survival,
        pytest.param(check_hostile_calls_do_not_leak, marks=not_sanitized),
        pytest.param(check_an_optimiser_does_not_grow, marks=not_sanitized),
    ],
)
def test_in_a_process_of_its_own(check):
    script = f"""
        from python import hostile, test_hostile
        hostile.limit_memory()
        test_hostile.{check.__name__}()
        """
    # So that `mallinfo2` sees Python's objects too, and no freed block counts as held.
    allocator = dict(PYTHONMALLOC="malloc", GLIBC_TUNABLES="glibc.malloc.tcache_count=0")
    run_script(script, QUARZEN_NUM_THREADS="3", **allocator)
