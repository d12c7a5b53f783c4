"""The data-parallel pool as a process sees it: its settings, and forking."""

import os

import pytest

from processes import run_script

WORK = """
import hashlib, os, sys
import numpy as np
from quarzen import color

def work():
    grid, lamp = color.standard_wavelengths(), color.blackbody_spectrum(4000)
    rows = np.random.default_rng(0).uniform(0.5, 1, (300, 401))
    results = (
        color.calculate_cri_with_light_source(grid, rows, lamp),
        color.sample_to_xyz_batch(rows, lamp, *color.cmf_xyz(1), 1).tobytes(),
        color.generate_lchab_polar(64, 60, (0.31, 0.33), 200).tobytes(),
        color.generate_lchuv_polar(64, 60, (0.31, 0.33), 200).tobytes(),
    )
    return hashlib.sha256(repr(results).encode()).hexdigest()
"""

# Workers start one after another, and only while there is work.
COUNT_THREADS = """
def threads():
    return len(os.listdir("/proc/self/task"))

others = threads() - 1
for _ in range(500):
    work()
    if threads() - others >= {expected}:
        break
work()
print(threads() - others)
"""

# Each fork comes right after a loop, while the workers are still awake.
FORK = """
expected = work()
for _ in range(10):
    color.generate_lchab_polar(64, 60, (0.31, 0.33), 200)
    if (child := os.fork()) == 0:
        sys.exit(work() != expected)
    assert os.waitpid(child, 0)[1] == 0
print(work() == expected)
"""


def run(script, **settings):
    return run_script(WORK + script, **settings).stdout


def test_results_do_not_depend_on_the_number_of_workers():
    assert len({run("print(work())", QUARZEN_NUM_THREADS=count) for count in "137"}) == 1


@pytest.mark.parametrize(
    "settings, expected",
    [
        ({"QUARZEN_NUM_THREADS": "3", "OMP_NUM_THREADS": "1"}, 3),
        ({"OMP_NUM_THREADS": "1"}, 1),
        ({"QUARZEN_NUM_THREADS": "many", "OMP_NUM_THREADS": "1"}, len(os.sched_getaffinity(0))),
    ],
)
def test_the_number_of_workers(settings, expected):
    assert int(run(COUNT_THREADS.format(expected=expected), **settings)) == expected


def test_no_stack_size_ends_the_process():
    script = "try: print(len(work()))\nexcept BaseException as error: print(error)"
    assert run(script, QUARZEN_STACK_SIZE="1") == "64\n"
    assert run(script, QUARZEN_STACK_SIZE=str(2**60)).startswith("failed to spawn thread")


def test_a_forked_child_computes_and_exits():
    assert run(FORK, QUARZEN_NUM_THREADS="4") == "True\n"
