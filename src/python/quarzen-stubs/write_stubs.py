"""Build step: write_stubs.py STUB_MODULE DIRECTORY writes the type stubs of quarzen."""

import sys
from pathlib import Path

module, directory = map(Path, sys.argv[1:])
sys.path.insert(0, str(module.parent))

import quarzen_stubs

for stem, text in quarzen_stubs.files.items():
    (directory / f"{stem}.pyi").write_bytes(text)
