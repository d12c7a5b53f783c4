"""Run in the environment into which the wheel was installed: it holds the module and its stubs."""

import sysconfig
from importlib.metadata import files
from pathlib import Path

import quarzen
from quarzen.color import cmf_y_bar

module = Path(quarzen.__file__)
assert module.parent == Path(sysconfig.get_path("platlib")), module
assert cmf_y_bar(1).max() == 1

installed = {str(file) for file in files("quarzen") if "dist-info" not in str(file)}
stubs = {f"quarzen-stubs/{name}.pyi" for name in ("__init__", "color", "optical")}
assert installed == {module.name} | stubs, installed
print("Installed:", *sorted(installed))
