"""Running a script in an interpreter of its own, for what concerns a whole process."""

import os
import subprocess
import sys
import textwrap

import pytest

POOL_SETTINGS = "QUARZEN_NUM_THREADS", "OMP_NUM_THREADS", "QUARZEN_STACK_SIZE"

not_sanitized = pytest.mark.skipif(
    "libasan" in os.environ.get("LD_PRELOAD", ""), reason="needs the module as it is released"
)


def run_script(script, *, through=(), **settings):
    """The finished process, which must have exited with 0. It can import what the tests can."""
    environment = {name: value for name, value in os.environ.items() if name not in POOL_SETTINGS}
    environment |= settings | {"PYTHONPATH": os.pathsep.join(sys.path)}
    command = [*through, sys.executable, "-X", "faulthandler", "-c", textwrap.dedent(script)]
    done = subprocess.run(command, env=environment, capture_output=True, text=True, timeout=600)
    assert done.returncode == 0, done.stderr[-8000:]
    return done
