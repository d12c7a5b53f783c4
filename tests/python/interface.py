"""Every operation of the module with the kinds of its parameters, read from the type stubs."""

import ast
import dataclasses
import re
import sys
from pathlib import Path

import quarzen

STUBS = next(stubs for entry in sys.path if (stubs := Path(entry, "quarzen-stubs")).is_dir())


@dataclasses.dataclass(frozen=True)
class Kind:
    """A type hint without its module names: `Sequence[float]` is Kind("Sequence", (float,))."""

    name: str
    items: tuple = ()

    @classmethod
    def of(cls, node):
        if not isinstance(node, ast.Subscript):
            return cls(re.sub(r".*\.", "", ast.unparse(node)))
        items = node.slice.elts if isinstance(node.slice, ast.Tuple) else [node.slice]
        return cls(cls.of(node.value).name, tuple(map(cls.of, items)))


@dataclasses.dataclass(frozen=True)
class Operation:
    owner: object  # A submodule or a class.
    name: str
    decorator: str
    parameters: tuple  # Pairs of a name and a `Kind`.

    @classmethod
    def of(cls, owner, node):
        decorator = "".join(Kind.of(decorator).name for decorator in node.decorator_list)
        parameters = tuple((p.arg, Kind.of(p.annotation)) for p in node.args.args if p.annotation)
        return cls(owner, node.name, decorator, parameters)

    def __repr__(self):
        return f"{self.owner.__name__}.{self.name}"

    def __call__(self, receiver, arguments):
        """`receiver` is an object of the owning class, or the owning submodule."""
        if self.decorator == "property":
            return getattr(receiver, self.name)
        if self.decorator == "setter":
            return setattr(receiver, self.name, *arguments)
        return (self.owner if self.name == "__new__" else getattr(receiver, self.name))(*arguments)


def operations():
    for module in (quarzen.color, quarzen.optical):
        for node in ast.parse((STUBS / f"{module.__name__}.pyi").read_text()).body:
            if isinstance(node, ast.FunctionDef):
                yield Operation.of(module, node)
            elif isinstance(node, ast.ClassDef):
                methods = (item for item in node.body if isinstance(item, ast.FunctionDef))
                yield from (Operation.of(getattr(module, node.name), item) for item in methods)
