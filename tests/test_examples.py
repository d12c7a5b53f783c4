"""The examples and the README's sample, run as a user would run them and then recomputed."""

import re
import runpy
import sys
from pathlib import Path
from types import SimpleNamespace

import numpy as np
import pytest

from stacks import S, Stack

ROOT = Path(__file__).parents[1]


def run_example(name):
    return SimpleNamespace(**runpy.run_path(str(ROOT / "examples" / name), run_name="__main__"))


def test_the_antireflection_coating_does_what_the_example_reports(tmp_path, monkeypatch, capsys):
    plot = tmp_path / "plot.png"
    monkeypatch.setattr(sys, "argv", ["", str(plot)])
    example = run_example("antireflection.py")

    band = np.linspace(420.0, 680.0, 261)
    glass = example.index(example.GLASS, band).real
    indices = [example.index(example.MATERIALS[layer.material], band) for layer in example.final]
    thicknesses = [layer.thickness for layer in example.final]
    stack = Stack(indices, thicknesses, substrate=glass, wavelengths=band, angles=(0.0,), pol=S)
    front, back = np.abs(stack.airy()[1]) ** 2, ((glass - 1) / (glass + 1)) ** 2
    pane = (front + back - 2 * front * back) / (1 - front * back)
    assert front.mean() < 0.003

    reported = re.findall(r": ([\d.]+)%", capsys.readouterr().out)
    assert np.array(reported, float) == pytest.approx(100 * np.mean([front, pane], 1), abs=0.01)
    assert plot.read_bytes().startswith(b"\x89PNG")


def test_the_bandpass_filter_has_the_reported_merit(capsys):
    example = run_example("bandpass.py")

    def merit(mirrors, spacers):
        t = example.coating(example.layers(mirrors, spacers)).get_spectral(example.TRANS)
        shortfall = np.where(example.PASSBAND, (0.99 - t) / 0.01, (t - 0.005) / 0.005)
        return np.sqrt(np.mean(shortfall.clip(min=0) ** 2))

    assert example.merit == pytest.approx(merit(example.mirrors, example.spacers), rel=1e-9)
    assert example.merit < 1 and merit(*example.start) > 10
    assert f"mirrors {example.mirrors}, spacers {example.spacers}" in capsys.readouterr().out


def test_the_sample_in_the_readme():
    (sample,) = re.findall(r"```python\n(.*?)```", (ROOT / "README.md").read_text(), re.S)
    names = {}
    exec(sample, names)
    at_550 = names["nm"] == 550
    quarter_wave = ((1.52 - 1.38**2) / (1.52 + 1.38**2)) ** 2
    assert names["reflectance"][at_550] == pytest.approx(quarter_wave)
    assert names["slope"][at_550] == pytest.approx(0, abs=1e-15)
