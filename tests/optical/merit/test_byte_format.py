"""The pickled form: its exact bytes, and what becomes of damaged ones."""

import copy
import pickle
from struct import pack

import numpy as np
import pytest

from faults import raises_fault
from optical.merit.samples import NO_LAYERS, THICKNESSES, T, mixed_evaluator, reals, spectra_at
from quarzen.optical import PyMeritEvaluator

from_bytes = PyMeritEvaluator._from_pickle
END_OF_FILE = "^io error: unexpected end of file$"


def to_bytes(evaluator):
    _, (data,) = evaluator.__reduce__()
    return data


def counted(*records):
    return pack("<Q", len(records)) + b"".join(records)


def numbers(code, *values):
    return counted(*(pack("<" + code, value) for value in values))


def polygon(index, *vertices):
    return pack("<Q", index) + counted(*(pack("<2d", *vertex) for vertex in vertices))


TRIANGLE = (0, 0), (1, 0), (0, 1)


def layout(upper=(3, 4), tolerances=(5, 6), qualifiers=(1, 3), space=7, color_qualifier=4, tag=0,
           polygons=(polygon(0, *TRIANGLE), polygon(9)), codes=(16, 32)):  # fmt: skip
    """The bytes of `example()`, or of a variation on it."""
    conventional = pack("<I", 16) + numbers("d", 1, -0.0) + numbers("d", *upper)
    conventional += numbers("d", *tolerances) + numbers("I", *qualifiers) + pack("<d", 7)
    integral = pack("<I", 32) + numbers("d", 8, 9) + pack("<3dId", 10, 11, 12, 2, 13)
    color = pack("<I", 16) + numbers("d", *range(6))
    full = pack("<IQBQ2dI4dB3d", space, 1, 1, 2, 14, 15, color_qualifier, 1, 2, 3, 16, 1, 4, 5, 6)
    bare = pack("<IQB2dI4dB", 2, 0, tag, 17, 18, 0, 1, 2, 3, 19, 0)
    stress = numbers("d", 20) + pack("<3dId", 21, 22, 23, 3, 24)
    targets = counted(conventional) + counted(integral) + counted(color + full, color + bare)
    targets += counted(*polygons) + counted(stress)
    return pack("<2Q", 2, 1) + targets + pack("<4d", 25, 26, 27, 28) + numbers("I", *codes)


def example():
    evaluator = PyMeritEvaluator(2, 1)
    evaluator.add_color_polygon(9, TRIANGLE)
    evaluator.add_color_polygon(9, [])
    evaluator.add_color_polygon(0, TRIANGLE)
    evaluator.add_conventional_target(
        16, reals(1, -0.0), reals(3, 4), reals(5, 6), np.uint8([1, 3]), 7
    )
    evaluator.add_integral_target(32, reals(8, 9), 10, 11, 12, 2, 13)
    evaluator.add_color_target(16, np.arange(6.0), 7, 1, 2, 14, 15, 4, (1, 2, 3), 16, (4, 5, 6))
    evaluator.add_color_target(16, np.arange(6.0), 2, 0, None, 17, 18, 0, (1, 2, 3), 19)
    evaluator.add_stress_target(reals(20), 21, 22, 23, 3, 24)
    evaluator.set_weights(25, 26, 27, 28)
    return evaluator


def test_exact_bytes():
    evaluator = PyMeritEvaluator(3, 2)
    one = bytes.fromhex("000000000000f03f")
    assert to_bytes(evaluator) == b"\3" + bytes(7) + b"\2" + bytes(47) + 4 * one + bytes(8)
    evaluator.add_conventional_target(16, *[np.ones(2)] * 3, np.zeros(2, np.uint8), 1)
    assert len(to_bytes(evaluator)) == 200 and to_bytes(evaluator)[24:28] == b"\x10\0\0\0"
    assert to_bytes(example()) == layout()


@pytest.mark.parametrize("duplicate", [copy.deepcopy, lambda e: pickle.loads(pickle.dumps(e))])
def test_a_copy_is_equal_and_independent(duplicate):
    evaluator, spectra = mixed_evaluator(), spectra_at(THICKNESSES)
    data, merit = to_bytes(evaluator), evaluator.compute_merit(spectra, THICKNESSES)
    other = duplicate(evaluator)
    evaluator.clear()
    assert type(other) is PyMeritEvaluator
    assert (to_bytes(other), other.compute_merit(spectra, THICKNESSES)) == (data, merit)


def test_the_reader_takes_the_bytes_at_their_word():
    assert to_bytes(from_bytes(layout() + b"ignored")) == layout()
    repeated = polygon(9, (1, 1)), polygon(0, *TRIANGLE), polygon(9)
    assert to_bytes(from_bytes(layout(polygons=repeated))) == layout()
    assert from_bytes(layout(codes=(5, 5))).spechar_ids == [5, 5]
    nan_with_payload = layout().replace(pack("<d", 25), bytes.fromhex("010000000000f07f"))
    assert to_bytes(from_bytes(nan_with_payload)) == nan_with_payload
    with pytest.raises(TypeError, match="^argument 'data': "):
        from_bytes(bytearray(layout()))


@pytest.mark.parametrize(
    "data, message",
    [
        (layout(qualifiers=(4, 0)), "integer `4`, expected variant index 0 <= i < 4$"),
        (layout(qualifiers=(256, 0)), "^invalid value: integer `256`, "),
        (layout(space=9, color_qualifier=5), "integer `9`, expected variant index 0 <= i < 9$"),
        (layout(color_qualifier=5), "integer `5`, expected variant index 0 <= i < 5$"),
        (layout(tag=2), "^tag for enum is not valid, found 2$"),
        (pack("<3Q", 1, 1, 2**40), END_OF_FILE),
    ],
    ids=["qualifier", "wide qualifier", "space", "colour qualifier", "tag", "count"],
)
def test_the_first_damage_is_named(data, message):
    with pytest.raises(RuntimeError, match=message):
        from_bytes(data)


def test_every_truncation_is_noticed():
    data = layout()
    for length in range(len(data)):
        with pytest.raises(RuntimeError, match=END_OF_FILE):
            from_bytes(data[:length])


@pytest.mark.parametrize("short_list", ["upper", "tolerances", "qualifiers"])
def test_a_list_shorter_than_its_target_is_a_fault(short_list):
    evaluator, table = from_bytes(layout(**{short_list: (1,)})), {T: reals(1, 1)}
    for compute, tables in [(evaluator.compute_merit, [table]),
                            (evaluator.compute_residuals, [table]),
                            (evaluator.compute_gradient, [table, table]),
                            (evaluator.compute_jacobian, [table, table])]:  # fmt: skip
        with raises_fault("the len is 1 but the index is 1$"):
            compute(*tables, NO_LAYERS)


def test_any_damaged_byte_is_refused_or_harmless():
    table, data = {16: reals(1, 2), 32: reals(3, 4)}, layout()
    outcomes = set()
    for position in range(len(data)):
        for byte in (0, 1, 3, 0x7F, 0xFF):
            try:
                evaluator = from_bytes(data[:position] + bytes([byte]) + data[position + 1 :])
                residuals = evaluator.compute_residuals(table, NO_LAYERS)
                gradient = evaluator.compute_gradient(table, table, NO_LAYERS)
                jacobian = evaluator.compute_jacobian(table, table, NO_LAYERS)
                outcomes.add(jacobian.size == residuals.size * gradient.size)
            except BaseException as error:
                outcomes.add(type(error).__name__)
    assert outcomes - {"Fault"} == {True, "RuntimeError"}
