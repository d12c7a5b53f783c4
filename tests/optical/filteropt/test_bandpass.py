"""The band-pass example: a real filter, found by the search and recomputed layer by layer."""

import runpy
from pathlib import Path
from types import SimpleNamespace

import numpy as np
import pytest

EXAMPLE = Path(__file__).parents[3] / "examples" / "bandpass.py"


def test_the_example_finds_a_filter_that_has_the_reported_merit(capsys):
    example = SimpleNamespace(**runpy.run_path(str(EXAMPLE), run_name="__main__"))

    def merit(mirrors, spacers):
        t = example.coating(example.layers(mirrors, spacers)).get_spectral(example.TRANS)
        shortfall = np.where(example.PASSBAND, (0.99 - t) / 0.01, (t - 0.005) / 0.005)
        return np.sqrt(np.mean(shortfall.clip(min=0) ** 2))

    assert example.merit == pytest.approx(merit(example.mirrors, example.spacers), rel=1e-9)
    assert example.merit < 1 and merit(*example.start) > 10
    assert f"mirrors {example.mirrors}, spacers {example.spacers}" in capsys.readouterr().out
