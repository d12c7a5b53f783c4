"""The module as the interpreter and the type checker see it."""

import importlib
import platform
import subprocess
import sys
from pathlib import Path

import pytest

import quarzen
from processes import not_sanitized, run_script
from quarzen.optical import PyKoraProps

ROOT = Path(__file__).parents[2]


def test_the_tree_of_modules():
    assert quarzen.__all__ == ["color", "optical"]
    assert len(quarzen.color.__all__) == 65
    assert quarzen.optical.__all__ == [
        "PyKoraProps",
        "PyMeritEvaluator",
        "compute_ash",
        "compute_bare_back_refl",
        "matmul_chain_transmittance",
        "filter_optimize",
        "compute_spectral_from_amplitudes",
    ]
    assert importlib.import_module("quarzen.color") is quarzen.color
    assert quarzen.color.__name__ == quarzen.color.cmf_xyz.__module__ == "color"
    assert PyKoraProps.__module__ == "quarzen.optical"


@pytest.mark.parametrize(
    "operation, signature",
    [
        (quarzen.color.standard_wavelengths, "()"),
        (quarzen.color.delta_e_cmc, "(lab1, lab2, l_coef=2.0, c_coef=1.0)"),
        (quarzen.optical.PyMeritEvaluator, "(n_wavelengths, n_params)"),
        (PyKoraProps.forward, "($self, calc_derivatives)"),
        (PyKoraProps._from_pickle, "(state)"),
    ],
)
def test_text_signatures(operation, signature):
    assert operation.__text_signature__ == signature


def test_the_module_is_built_once_and_for_one_interpreter():
    script = """
        import _testcapi, sys
        import quarzen as first
        del sys.modules["quarzen"]
        import quarzen
        assert quarzen is first
        _testcapi.run_in_subinterp(
            "try: import quarzen\\nexcept ImportError as error: print(error, flush=True)"
        )
        assert quarzen.color.cmf_wavelengths().size
        """
    assert "sub-interpreters" in run_script(script).stdout


@not_sanitized
def test_only_the_entry_is_exported():
    symbols = subprocess.check_output(["nm", "-D", "--defined-only", "-j", quarzen.__file__])
    assert symbols.split() == [b"PyInit_quarzen"]


@not_sanitized
@pytest.mark.skipif(platform.machine() != "x86_64", reason="about x86-64 processors")
@pytest.mark.parametrize("processor", ["Nehalem", "Haswell,-fma"])
def test_an_old_processor_gets_an_import_error(processor):
    script = "try: import quarzen\nexcept ImportError as error: print(error)"
    assert "AVX2 and FMA" in run_script(script, through=["qemu-x86_64", "-cpu", processor]).stdout


def run_mypy(directory, module, *arguments):
    command = [sys.executable, "-m", module, *arguments]
    done = subprocess.run(command, cwd=directory, capture_output=True, text=True)
    assert done.returncode == 0, done.stdout + done.stderr


@not_sanitized
def test_the_stubs_agree_with_the_module(tmp_path):
    run_mypy(tmp_path, "mypy.stubtest", "quarzen")


@not_sanitized
def test_the_examples_type_check(tmp_path):
    run_mypy(tmp_path, "mypy", "--config-file", ROOT / "pyproject.toml", ROOT / "examples")
