"""A caller that mixes good arguments with the worst it can think of, in any order of calls.

Most arguments of a call are good, since otherwise it would never get past its first check.
"""

import collections
import contextlib
import copy
import random
import re
import resource

import numpy as np
from numpy.testing import assert_array_equal

from python.interface import operations
from quarzen.optical import PyKoraProps, PyMeritEvaluator
from stacks import POWERS, Code

OPERATIONS = list(operations())
CONSTRUCTORS = [operation for operation in OPERATIONS if operation.name == "__new__"]

BAD_FLOATS = [np.nan, np.inf, -np.inf, 0.0, -0.0, -1.0, 1e308, -1e308, 1e30, 5e-324, 1e-200]
BAD_INTS = [-1, 0, 1, 7, 11, 255, 2**31 - 1, -(2**31), 2**32, 2**40, 2**62, 2**63, 2**64 - 1, 2**64]
STRANGERS = [None, "text", b"bytes", 1.5, 3, [], [[]], (None,), {}, {1: 1}, object, range(2**40)]


def lookup(table, name):
    return next(value for pattern, value in table.items() if re.fullmatch(pattern, name))


@contextlib.contextmanager
def tolerating():
    """Lets the module's own exceptions pass. A `SystemError` means that the binding has erred."""
    try:
        yield
    except (TypeError, ValueError, OverflowError, LookupError, RuntimeError, MemoryError):
        pass
    except BaseException as error:
        if type(error).__name__ != "Fault":
            raise


def limit_memory(extra=2**31):
    """Makes a huge allocation fail at once, however much memory the machine has."""
    with open("/proc/self/statm") as statm:
        limit = int(statm.read().split()[0]) * resource.getpagesize() + extra
    resource.setrlimit(resource.RLIMIT_AS, (limit, limit))


class Meddler:
    """A number that calls into the module, or spoils an argument, while it is being converted."""

    def __init__(self, value, action):
        self.value, self.action = value, action

    def __index__(self):
        self.action()
        return self.value

    __float__ = __index__


class Caller:
    """One episode: an object of each class with sizes of their own, and calls that suit them."""

    def __init__(self, seed, tally):
        self.random, self.tally, self.depth = random.Random(seed), tally, 0
        pick = self.random.choice
        self.n_wl, self.n_layers, self.pol = pick([1, 2, 3, 5, 9, 37]), pick(range(5)), seed % 3
        self.n_angles, self.n_slices = pick([0, 1, 1, 1, 2, 2]), pick([1, 3])
        self.n_points = self.n_wl * self.n_angles * (2 if self.pol == 2 else 1)
        self.containers = []  # Those of the call that is being prepared.
        self.objects = {c.owner: c(None, self.arguments(c, 0)) for c in CONSTRUCTORS}
        self.originals = list(self.objects.values())
        self.untouched = copy.deepcopy(self.objects[PyKoraProps])

    def shape(self, name):
        wl, points, layers = self.n_wl, self.n_points, self.n_layers
        shapes = {
            "xyz|xyz_ref|xyz_n|lab.?|luv|lch|ref_values|anchor_xyz|polygon": 3,
            "xy|xy_n|.*_xy|polygon item|init_spacers|m_blocks": 2,
            "init_mirrors": 3,
            "xy_batch": (wl, 2),
            "samples": (3, wl),
            "(mirror|spacer)_[hl]": (8, 4, points),
            "angles_deg": self.n_angles,
            "flat_ri|table_ri": 2 * wl,
            "layer2material|thicknesses|d|inhomogeneities|layer_factors|z": layers,
            "fracs": self.n_slices,
            "jacobian": layers * self.n_slices,
            "xyz_weights": 3 * points,
            "derivs|v_spechars": layers * points,
            "wavelengths|values|sample|illuminant|light_source|cmf_.|.*_ri|alpha_per_wl": wl,
            ".*": points,
        }
        return lookup(shapes, name)

    def good_int(self, name):
        choices = {
            "spechar|sc_int": POWERS * 8 + list(Code),
            "spechar_id": POWERS[:2],
            "pol": [self.pol],
            "n_materials|n_tasks": [2],
            "n_wavelengths": [self.n_wl],
            "n_params|n_positions": [self.n_layers],
            "n_slices": [self.n_slices],
            "layer|n_active": [1, 1, 1, *range(-1, self.n_layers + 1)],
            "layer2material|target_index": [0, 1],
            "observer|init_.*": [1, 2],
            "illuminant|color_space": range(11),
            "size_px|num_.*": [1, 8, 33],
            "max_spacer|.*space|qualifier": range(6),
            ".*": range(3),
        }
        return int(self.random.choice(lookup(choices, name)))

    def good_float(self, name):
        ranges = {
            "temperature|cct": (2000, 9000),
            "x|y|xy.*|.*_xy": (0.28, 0.42),
            "thickness.*|d.?|z|l|lab.?|angles_deg": (1, 80),
            ".*_ri|eff_n.": (1, 2.5),
            ".*": (0.1, 0.9),
        }
        return self.random.uniform(*lookup(ranges, name))

    def good_array(self, name, dtype):
        if name == "wavelengths":
            return np.linspace(380.0, 780.0, self.n_wl)
        array = np.empty(self.shape(name), dtype)
        draw = self.good_int if dtype == "uint8" else self.good_float
        array.flat = [draw(name) for _ in range(min(array.size, 11))]
        return array - 0.01j if dtype == "complex128" and self.random.random() < 0.2 else array

    def good(self, name, kind):
        match kind.name, kind.items:
            case "int", _:
                return self.good_int(name)
            case "float", _:
                return self.good_float(name)
            case "bool", _:
                return self.random.random() < 0.5
            case "NDArray", [element]:
                return self.good_array(name, element.name)
            case "Optional", [item]:
                return self.good(name, item) if self.random.random() < 0.8 else None
            case "Sequence", [item]:
                item_name = f"{name} item" if item.items else name
                return [self.good(item_name, item) for _ in range(self.shape(name))]
            case "tuple", items:
                return tuple(self.good(name, item) for item in items)
            case "Mapping", [_, value]:
                return {int(code): self.good(name, value) for code in POWERS[:2]}
            case "dict", _:
                return self.objects[PyKoraProps].__reduce__()[1][0]
            case "bytes", _:
                return self.objects[PyMeritEvaluator].__reduce__()[1][0]
            case "Any", _:
                return lambda *_: False

    def spoil_array(self, array):
        def with_bad_values():
            spoilt = array.copy()
            bad = self.random.choices(BAD_FLOATS if array.dtype != "u1" else [4, 255], k=2)
            spoilt.flat[self.random.randrange(3) :: self.random.randint(1, 4)] = bad
            return spoilt

        other_shape = [max(0, size + self.random.randint(-2, 2)) for size in array.shape]
        ways = [
            with_bad_values,
            with_bad_values,
            lambda: array[..., :0].copy(),
            lambda: np.resize(array, other_shape),
            lambda: np.repeat(array, 2, axis=-1)[..., ::2],
            lambda: array[::-1],
            lambda: np.asfortranarray(array),
            lambda: np.ndarray(array.shape, array.dtype, b"x" + array.tobytes(), offset=1),
            lambda: np.broadcast_to(np.ones(1, array.dtype), (2**40, *array.shape[1:])),
            lambda: array[np.newaxis],
        ]
        return self.random.choice(ways)()

    def spoil_bytes(self, data):
        at = self.random.randint(0, len(data))
        word = (self.random.choice(BAD_INTS) % 2**64).to_bytes(8, "little")
        real = np.array(self.random.choice(BAD_FLOATS)).tobytes()
        patch = self.random.choice([word, word[:1], real])
        return data[:at] + self.random.choice([b"", patch, patch + data[at + len(patch) :]])

    def spoil_items(self, items):
        """Takes an item away, doubles one, or spoils one."""
        at = self.random.randrange(len(items))
        middle = self.random.choice([[], [items[at]] * 2] + [[self.spoil(items[at])]] * 3)
        return type(items)([*items[:at], *middle, *items[at + 1 :]])

    def spoil(self, value):
        if isinstance(value, int | float) and self.random.random() < 0.2:
            return Meddler(value, self.meddle)
        match value if self.random.random() < 0.95 else None:
            case float():
                return self.random.choice(BAD_FLOATS)
            case int():
                return self.random.choice(BAD_INTS)
            case np.ndarray():
                return self.spoil_array(value)
            case bytes():
                return self.spoil_bytes(value)
            case [_, *_]:
                return self.spoil_items(value)
            case dict() if value:
                key = self.random.choice(list(value))
                rest = {other: item for other, item in value.items() if other != key}
                new_key = Meddler(key, self.meddle) if isinstance(key, int) else key
                return rest | self.random.choice([{}, {new_key: self.spoil(value[key])}])
        return copy.copy(self.random.choice(STRANGERS))

    def meddle(self):
        """Frees the memory of an argument, or makes a call in the middle of this one."""
        match self.random.choice([None, *self.containers]):
            case np.ndarray() as array if array.flags.owndata:
                array.resize(self.random.randrange(3), refcheck=False)
            case list() | dict() as container:
                container.clear()
            case _ if self.depth < 3:
                self.call(self.random.choice(OPERATIONS))

    def arguments(self, operation, n_bad):
        names = [name for name, _ in operation.parameters]
        if "n_materials" in names:
            names[names.index("material_ri")] = "table_ri"
        values = [self.good(name, kind) for name, (_, kind) in zip(names, operation.parameters)]
        for at in self.random.sample(range(len(values)), min(n_bad, len(values))):
            values[at] = self.spoil(values[at])
        if operation.name == "filter_optimize":  # Billions of tasks do take long, unless stopped.
            values[-1] = lambda _: False
        return values

    def call(self, operation):
        arguments = self.arguments(operation, self.random.choice([0, 0, 1, 1, 1, 2]))
        self.containers = arguments
        self.depth += 1
        with tolerating():
            result = operation(self.objects.get(operation.owner, operation.owner), arguments)
            self.tally[operation] += 1
            if type(result) in self.objects and self.random.random() < 0.1:
                self.objects[type(result)] = result
        self.depth -= 1
        self.containers = []

    def redesign(self, props):
        index = np.full(self.n_wl, 1.5 + 0j)
        props.update_ambient_ri(index / 1.5)
        props.update_substrate_ri(index)
        props.update_material_ri(np.concatenate([index + 0.5, index - 0.1j]))
        props.set_custom_alpha(np.full(self.n_points, 0.3))
        for layer in range(self.n_layers):
            props.set_layer_thickness(layer, 70.0)
            props.set_rugate_layer(layer, index + 0.5, index, 0, 2)
            props.set_rugate_fractions(layer, [0.2, 0.9])
        props.forward(True)
        return props.get_spectral(Code.Refl)

    def check_objects(self):
        """Whatever they went through, the objects still compute what new ones do."""
        props, evaluator = self.originals
        assert_array_equal(self.redesign(props), self.redesign(self.untouched))

        evaluator.clear()
        evaluator.set_weights(1, 1, 1, 1)
        evaluator.add_stress_target(np.ones(1), 1, 0, 1, 0, 1)
        assert evaluator.compute_merit({}, np.array([4.0])) == 3


def run(seeds, n_calls=600):
    """Runs an episode for each seed, and counts how often each operation returned."""
    tally = collections.Counter()
    # The engine's operations depend on each other's results, so they get more turns.
    weights = [5 if operation.owner is PyKoraProps else 1 for operation in OPERATIONS]
    for seed in seeds:
        caller = Caller(seed, tally)
        with np.errstate(all="ignore"):
            for operation in caller.random.choices(OPERATIONS, weights, k=n_calls):
                caller.call(operation)
        caller.check_objects()
    return tally
