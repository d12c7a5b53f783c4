"""What the filter search evaluates, finds and refuses."""

import itertools
import math
import threading

import numpy as np
import pytest
from faults import raises_fault
from optical.filteropt import reference
from optical.filteropt.reference import problem

from quarzen.optical import filter_optimize

BASE = problem()
INT_MIN, INT_MAX = -(2**31), 2**31 - 1


def search(arguments):
    reports = []
    return filter_optimize(**arguments, on_solution=lambda *found: reports.append(found)), reports


def test_the_reference_generator_gives_the_published_outputs():
    # The module's generator is held to this one by every descent below.
    assert list(itertools.islice(reference.splitmix64(1234567), 4)) == [
        6457827717110365317, 3203168211198807973, 9817491932198370423, 4593380528125082431,
    ]  # fmt: skip
    assert list(itertools.islice(reference.xoshiro256pp(1, 2, 3, 4), 8)) == [
        41943041, 58720359, 3588806011781223, 3591011842654386,
        9228616714210784205, 9973669472204895162, 14011001112246962877, 12406186145184390807,
    ]  # fmt: skip


SYMMETRICAL = dict(symmetrical_mirrors=True, symmetrical_cavities=True)
DESCENTS = {
    "free": {},
    "many wavelengths": dict(nw=75, seed=2**64 - 1),
    "symmetrical mirrors": dict(symmetrical_mirrors=True),
    "symmetrical cavities": dict(symmetrical_cavities=True),
    "one cavity": dict(SYMMETRICAL, init_mirrors=[3, 4], init_spacers=[2]),
    "four cavities": dict(SYMMETRICAL, init_mirrors=[2, 3, 4, 3, 2], init_spacers=[1, 2, 2, 1]),
    "empty mirrors": dict(init_mirrors=[0, 1, 0, 1]),
    "surplus spacers": dict(SYMMETRICAL, init_spacers=[1, 3, 2, 4, 99]),
    "one mirror": dict(init_mirrors=[3], init_spacers=[]),
    "start outside the tables": dict(init_mirrors=[-1, 9, 4, 1], init_spacers=[0, 3, 2]),
    "no spacer allowed": dict(max_spacer=0),
    "spacer out of reach": dict(init_spacers=[1, 5, 1], max_spacer=1),
    "short targets": dict(target_tolerances=BASE["target_tolerances"][:5]),
    "long tables": dict(eff_na=BASE["eff_na"][:5]),
    "Fortran order": dict(mirror_h=np.asfortranarray(BASE["mirror_h"])),
    "extreme indices": dict(
        init_mirrors=[INT_MAX, INT_MIN, INT_MAX],
        init_spacers=[INT_MAX, INT_MIN],
        max_spacer=INT_MAX,
    ),
}


@pytest.mark.parametrize("changes", DESCENTS.values(), ids=DESCENTS)
def test_a_task_takes_the_same_steps_as_the_reference(changes):
    count, reports = search(problem(**changes))
    expected_count, expected = reference.search(problem(**changes))
    assert reports == [(m, s, pytest.approx(merit, rel=1e-10)) for m, s, merit in expected]
    assert count == expected_count


def test_parallel_tasks_find_what_they_find_one_after_the_other():
    count, reports = search(problem(n_tasks=12))
    expected_count, expected = reference.search(problem(n_tasks=12))
    assert count == expected_count
    assert min(reports, key=lambda report: report[2])[:2] == expected[-1][:2]
    assert len({merit for *_, merit in reports}) == len(reports)


@pytest.mark.parametrize(
    "changes",
    [
        dict(nw=0, mirror_h=np.empty((2**40, 4, 0), complex)),
        dict(target_values=np.zeros(7), target_tolerances=np.zeros(7)),
    ],
    ids=["no wavelengths", "a met target without tolerance"],
)
def test_a_nan_merit_is_reported_by_every_task_and_never_improved(changes):
    _, reports = search(problem(n_tasks=3, **changes))
    assert [report[:2] for report in reports] == [(BASE["init_mirrors"], BASE["init_spacers"])] * 3
    assert all(math.isnan(merit) for *_, merit in reports)


@pytest.mark.parametrize(
    "changes, message, solutions_first",
    [
        (dict(spacer_l=np.ones((6, 3, 7), complex)), "shape", False),
        (dict(mirror_l=np.ones((8, 5, 7), complex)), "shape", False),
        (dict(mirror_h=BASE["mirror_h"][::2], eff_na=BASE["eff_na"][::2]), "contiguous", False),
        (dict(mirror_h=np.ones((9, 4, 6), complex)), "the len is 6", False),
        (dict(eff_ns=BASE["eff_ns"][:6]), "the len is 6", False),
        (dict(n_tasks=2**64 - 1), "capacity overflow", False),
        (dict(init_mirrors=[]), "^capacity overflow$", True),
        (dict(init_spacers=[1, 3]), "the len is 2 but the index is 2", True),
    ],
)
def test_faults(changes, message, solutions_first):
    solutions, pollers = [], []
    with raises_fault(message):
        filter_optimize(
            **problem(**{"n_tasks": 16, **changes}),
            on_solution=lambda *found: solutions.append(found),
            on_iteration=lambda _: pollers.append(threading.get_ident()) or True,
        )
    assert bool(solutions) == solutions_first
    assert threading.get_ident() not in pollers, "there is no last poll after a fault"


@pytest.mark.parametrize(
    "changes, error, message",
    [
        (dict(spacer_h=BASE["spacer_h"][0]), TypeError, "argument 'spacer_h'"),
        (dict(target_qualifiers=np.zeros(14, np.uint8)[::2]), TypeError, "^The given array is not"),
        (dict(init_spacers=[1, INT_MAX + 1, 1]), OverflowError, None),
        (dict(max_spacer=INT_MAX + 1), OverflowError, None),
    ],
)
def test_refused_arguments(changes, error, message):
    with pytest.raises(error, match=message):
        filter_optimize(**problem(**changes))
