"""The threads of the filter search, its callbacks, and stopping it."""

import sys
import threading
import time

import numpy as np
import pytest

from optical.filteropt.reference import problem
from processes import run_script
from quarzen.optical import filter_optimize

ENDLESS = problem(nw=200, n_tasks=10**6)
IMPORTS = """
import sys
from optical.filteropt.reference import problem
from quarzen.optical import filter_optimize
"""


@pytest.fixture
def printed(monkeypatch):
    """The types of the exceptions that are printed."""
    types = []
    monkeypatch.setattr(sys, "excepthook", lambda kind, *_: types.append(kind))
    return types


def test_the_result_does_not_depend_on_the_number_of_workers():
    source = """
merits = []
count = filter_optimize(**problem(n_tasks=64), on_solution=lambda m, s, f: merits.append(f))
print(count, min(merits))"""
    one, eight = (run_script(IMPORTS + source, QUARZEN_NUM_THREADS=n).stdout for n in "18")
    assert one == eight


@pytest.mark.parametrize("n_tasks", [0, 1])
def test_a_single_task_and_the_last_poll_run_on_the_calling_thread(n_tasks):
    solutions, polls = set(), []
    count = filter_optimize(
        **problem(n_tasks=n_tasks),
        on_solution=lambda *_: solutions.add(threading.get_ident()),
        on_iteration=lambda finished: polls.append((finished, threading.get_ident())) or True,
    )
    assert (count > 0) == (n_tasks > 0)
    assert list(solutions) == [threading.get_ident()] * n_tasks
    assert polls[-1] == (n_tasks, threading.get_ident())


@pytest.mark.parametrize("refusal", [False, np.False_, None, 1, ValueError(), SystemExit(3)])
def test_the_search_goes_on_only_while_the_answer_is_true(refusal, printed):
    answers, polls = [np.True_, True], []

    def on_iteration(finished):
        polls.append(finished)
        if not answers and isinstance(refusal, BaseException):
            raise refusal
        return answers.pop() if answers else refusal

    began = time.monotonic()
    assert filter_optimize(**ENDLESS, on_iteration=on_iteration) > 0
    assert time.monotonic() - began >= 0.6
    assert len(polls) == 4 and polls == sorted(polls) and 0 < polls[-1] < ENDLESS["n_tasks"]
    assert printed == [type(refusal)] * 2 * isinstance(refusal, BaseException)


def test_a_running_task_stops_after_an_improvement_or_at_a_multiple_of_5000():
    def count_if_stopped_at_first_solution(arguments):
        asked, seen = threading.Event(), []

        def on_solution(*found):
            seen.append(found)
            asked.wait()
            time.sleep(0.2)  # for the monitor to act on its answer

        stop = dict(on_solution=on_solution, on_iteration=lambda _: asked.set())
        return filter_optimize(**arguments, **stop), len(seen)

    assert count_if_stopped_at_first_solution(problem()) == (0, 1)

    # Nothing improves on a merit of zero, so this is one pass that would take seconds.
    flat = problem(nw=16, init_mirrors=[3] * 601, init_spacers=[3] * 600, target_values=np.zeros(0))
    count = filter_optimize(**flat, on_iteration=lambda _: False)
    assert count % 5000 == 0 and 0 < count < 600 * 25 * 6


@pytest.mark.parametrize("error", [ValueError, SystemExit, KeyboardInterrupt])
def test_what_on_solution_raises_is_printed_and_the_search_goes_on(error, printed):
    def on_solution(*_):
        raise error

    arguments = problem(n_tasks=16)
    assert filter_optimize(**arguments, on_solution=on_solution) == filter_optimize(**arguments)
    assert set(printed) == {error}


@pytest.mark.parametrize("setup", ["", "del sys.excepthook", "sys.excepthook = lambda *_: exit(4)"])
def test_no_exit_from_a_callback_or_a_hook_ends_the_process(setup):
    done = run_script(f"""{IMPORTS}
arguments = problem(n_tasks=8)
{setup}
filter_optimize(**arguments, on_solution=lambda *_: sys.exit(3), on_iteration="text")
print("alive")""")
    assert done.stdout == "alive\n"
    assert "SystemExit: 3" in done.stderr and "not callable" in done.stderr


def test_other_threads_run_and_search_meanwhile():
    running, finished = threading.Event(), threading.Event()
    callbacks = {
        "on_solution": lambda *_: running.set(),
        "on_iteration": lambda _: not finished.is_set(),
    }
    expected = filter_optimize(**problem(n_tasks=4))
    other = threading.Thread(target=filter_optimize, kwargs=ENDLESS | callbacks)
    other.start()
    try:
        assert running.wait(60)
        assert filter_optimize(**problem(n_tasks=4)) == expected
        assert other.is_alive()
    finally:
        finished.set()
        other.join()


def test_a_monitor_that_cannot_start_is_a_fault_before_any_task():
    source = """
try:
    filter_optimize(**problem(), on_solution=print)
except BaseException as fault:
    print(fault)"""
    done = run_script(IMPORTS + source, QUARZEN_STACK_SIZE=str(2**60))
    assert done.stdout.startswith("failed to spawn")


@pytest.mark.parametrize(
    "search",
    [
        "filter_optimize(**problem(n_tasks=8))",
        "filter_optimize(**problem(nw=200, n_tasks=10**6), on_iteration=lambda _: True)",
        "filter_optimize(**problem(nw=0, n_tasks=10**6), on_solution=lambda *_: time.sleep(0.001))",
    ],
    ids=["returning", "polling", "in a callback"],
)
def test_the_interpreter_may_exit_while_a_daemon_thread_searches(search):
    run_script(f"""{IMPORTS}
import threading, time

class SlowShutdown:
    def __del__(self, sleep=time.sleep):
        sleep(0.3)

def search_forever():
    while True:
        {search}

sys.modules["slow"] = SlowShutdown()
threading.Thread(target=search_forever, daemon=True).start()
time.sleep(0.3)""")
