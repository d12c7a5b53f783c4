"""The launcher, run under Wine beside a stand-in for python.exe."""

import os
import re
import shutil
import struct
import subprocess
from pathlib import Path

import pytest

BUILD = Path(__file__).parents[2] / "build/windows"
LAUNCHER = BUILD / "src/launcher/launcher.exe"
STAND_IN = BUILD / "tests/launcher/stand_in_python.exe"
PARENT = BUILD / "tests/launcher/parent.exe"


def windows_path(path):
    return "Z:" + str(path.resolve()).replace("/", "\\")


def wine(*command, cwd, stdin="", status=0):
    return subprocess.run(
        ["wine", *command],
        cwd=cwd,
        env=os.environ | {"EXIT_STATUS": str(status)},
        input=stdin,
        capture_output=True,
        encoding="utf-8",
        timeout=60,
    )


def report_from(directory):
    """What the stand-in prints when it is started as it should be."""
    home = windows_path(directory)
    return f'"{home}\\python.exe" -m Apps.Quillon.main\n{home}\n'


@pytest.fixture
def launcher(tmp_path):
    """A launcher installed below the directory that the tests start it from."""
    home = tmp_path / "Dünne Schichten 薄膜"
    home.mkdir()
    shutil.copy(STAND_IN, home / "python.exe")
    return Path(shutil.copy(LAUNCHER, home))


def test_starts_its_own_interpreter_with_its_handles_and_without_arguments(launcher, tmp_path):
    shutil.copy(STAND_IN, tmp_path / "python.exe")
    run = wine(launcher, "design.txt", "--flag", cwd=tmp_path, stdin="echo\n", status=7)
    assert (run.stdout, run.stderr, run.returncode) == (report_from(launcher.parent), "echo\n", 7)


def test_follows_a_symbolic_link(launcher, tmp_path):
    link = tmp_path / "link.exe"
    link.symlink_to(launcher)
    assert wine(link, cwd=tmp_path).stdout == report_from(launcher.parent)


@pytest.mark.parametrize("first_argument", ["launcher", "folder", '""', "gone\\launcher.exe"])
def test_finds_itself_when_the_first_argument_names_no_file(launcher, tmp_path, first_argument):
    (tmp_path / "folder").mkdir()
    run = wine(PARENT, windows_path(launcher), first_argument, cwd=tmp_path)
    assert run.stdout == report_from(launcher.parent) + "0\n"


def test_takes_a_relative_first_argument_against_the_current_directory(launcher, tmp_path):
    relative = f'"{launcher.parent.name}\\..\\{launcher.parent.name}\\launcher.exe"'
    run = wine(PARENT, windows_path(LAUNCHER), relative, cwd=tmp_path)
    assert run.stdout == report_from(launcher.parent) + "0\n"


@pytest.mark.parametrize("status", [2**31, 0xC0000005, 2**32 - 1])
def test_passes_on_all_bits_of_the_exit_code(launcher, tmp_path, status):
    run = wine(PARENT, windows_path(launcher), "launcher", cwd=tmp_path, status=status)
    assert int(run.stdout.splitlines()[-1]) == status


def test_reports_a_missing_interpreter(launcher, tmp_path):
    launcher.with_name("python.exe").rename(tmp_path / "python.exe")
    run = wine(launcher, cwd=tmp_path)
    assert (run.stdout, run.returncode) == ("", 1)
    assert run.stderr == "Failed to create process. Error: 2\n"


def test_reports_that_it_cannot_find_itself(launcher, tmp_path):
    run = wine(PARENT, windows_path(launcher), "launcher", "moved.exe", cwd=tmp_path)
    assert (run.stdout, run.stderr) == ("1\n", "Failed to resolve launcher path. Error: 2\n")


def test_is_a_self_contained_gui_program_with_one_icon():
    headers = subprocess.check_output(["x86_64-w64-mingw32-objdump", "-p", LAUNCHER], text=True)
    assert "(Windows GUI)" in headers
    libraries = {name.lower() for name in re.findall(r"DLL Name: (\S+)", headers)}
    assert libraries == {"kernel32.dll", "shell32.dll", "msvcrt.dll"}

    icon, icon_group = "03", "0e"
    assert re.findall(r"^\w+   Entry: ID: 0x0000(\w\w)", headers, re.M) == [icon, icon_group]
    assert re.findall(r"Entry: name: \[.*\]: (\w+)", headers) == ["ID"]
    (png_header,) = re.findall(rb"\x89PNG.{8}IHDR(.{10})", LAUNCHER.read_bytes(), re.S)
    rgba = 6
    assert struct.unpack(">IIBB", png_header) == (256, 256, 8, rgba)
