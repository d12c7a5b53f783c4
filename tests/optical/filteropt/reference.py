"""The filter search once more, in plain Python and NumPy, and a problem to run it on."""

import itertools
import math
from types import SimpleNamespace

import numpy as np

MASK = 2**64 - 1
MIRROR_STEPS = {-2: 1 / 14, -1: 1 / 14, 0: 8 / 14, 1: 2 / 14, 2: 2 / 14}
PAIR_MOVES = {(a, b): v * w for a, v in MIRROR_STEPS.items() for b, w in MIRROR_STEPS.items()}
EQUAL_MOVES = {(a, a): w for a, w in MIRROR_STEPS.items()}
SPACER_STEPS = {d: w / 32 for d, w in zip(range(-4, 5), [1, 2, 3, 5, 10, 5, 3, 2, 1])}


def splitmix64(seed):
    for k in itertools.count(1):
        z = (seed + k * 0x9E3779B97F4A7C15) & MASK
        z = (z ^ z >> 30) * 0xBF58476D1CE4E5B9 & MASK
        z = (z ^ z >> 27) * 0x94D049BB133111EB & MASK
        yield z ^ z >> 31


def xoshiro256pp(a, b, c, d):
    def rotl(x, k):
        return (x << k | x >> 64 - k) & MASK

    while True:
        yield (rotl((a + d) & MASK, 23) + a) & MASK
        a, b, c, d = a ^ b ^ d, a ^ b ^ c, a ^ c ^ (b << 17 & MASK), rotl(b ^ d, 45)


def generator(seed):
    return xoshiro256pp(*itertools.islice(splitmix64(seed), 4))


def shuffled(weights, random):
    keys = {item: ((next(random) >> 12) / 2**52 + 1e-30) ** (1 / w) for item, w in weights.items()}
    return sorted(keys, key=keys.get, reverse=True)


def transmittance(blocks, na, ns):
    """Carries the fields B and C from the substrate through the blocks, as Macleod does."""
    b, c = 1, ns
    for m00, m01, m10, m11 in blocks:
        b, c = m00 * b + m01 * c, m10 * b + m11 * c
    return 4 * abs(na) ** 2 * ns.real / na.real / abs(na * b + c) ** 2


def merit(given, mirrors, spacers):
    chain = list(itertools.chain(*zip(mirrors, [*spacers, None])))
    blocks, low = [], False
    for place, index in enumerate(i for i in chain if i is not None):
        is_spacer = place % 2
        table = getattr(given, ("spacer_" if is_spacer else "mirror_") + "hl"[low])
        if not is_spacer <= index < len(table):
            return math.inf
        blocks.append(table[index, :, : given.eff_na.size])
        low ^= is_spacer or index % 2
    spectrum = transmittance(blocks, given.eff_na, given.eff_ns[: given.eff_na.size])
    targets = given.target_values, given.target_tolerances, given.target_qualifiers
    total = 0.0
    for t, value, tolerance, qualifier in zip(spectrum, *targets):
        clip = {1: min, 2: max}.get(qualifier)
        total += ((clip(t - value, 0) if clip else t - value) / tolerance) ** 2
    return math.sqrt(total / given.eff_na.size)


def neighbours(given, mirrors, spacers, random):
    middle = len(mirrors) // 2 if given.symmetrical_mirrors else math.inf
    for p in shuffled(dict.fromkeys(range(len(mirrors) - 1), 1.0), random):
        moves = EQUAL_MOVES if p == middle else PAIR_MOVES
        for move in [(0, 0)] if p > middle else shuffled(moves, random):
            m = list(mirrors)
            for i, step in zip((p, p + 1), move):
                m[i] = m[i] + step if m[i] + step >= 1 else 3 - m[i] - step
            if given.symmetrical_mirrors:
                m[-1 - p] = m[p]
                m[-2 - p] = m[p + 1]
            for step in shuffled(SPACER_STEPS, random):
                s = list(spacers)
                s[p] += step
                if given.symmetrical_cavities:
                    s[-1 - p] = s[p]
                if 1 <= s[p] <= given.max_spacer:
                    yield m, s


def search(arguments):
    """The evaluation count and the solutions reported, if the tasks run one after the other."""
    given = SimpleNamespace(**arguments)
    count, best, reports = 0, math.inf, []
    for seed in itertools.islice(generator(given.seed), given.n_tasks):
        random = generator(seed)
        design = given.init_mirrors, given.init_spacers
        while design:
            current = merit(given, *design)
            if current < best:
                best = current
                reports.append((*design, current))
            for design in neighbours(given, *design, random):
                count += 1
                if merit(given, *design) < current:
                    break
            else:
                design = None
    return count, reports


def random_complex(rng, *shape):
    return rng.normal(size=shape) + 1j * rng.normal(size=shape)


def problem(nw=7, **changes):
    """Arguments for filter_optimize. Random blocks keep any two designs from being tied."""
    rng = np.random.default_rng(5)
    sizes = {"mirror_h": 9, "mirror_l": 8, "spacer_h": 7, "spacer_l": 6}
    return {
        **{name: 0.55 * random_complex(rng, size, 4, nw) for name, size in sizes.items()},
        "eff_na": 1.1 + 0.05 * random_complex(rng, nw),
        "eff_ns": 1.5 + 0.05 * random_complex(rng, nw),
        "target_values": rng.uniform(0.2, 1.0, nw),
        "target_tolerances": rng.uniform(0.01, 0.1, nw),
        "target_qualifiers": np.resize(np.array([0, 1, 2, 3], np.uint8), nw),
        "init_mirrors": [2, 5, 4, 1],
        "init_spacers": [1, 3, 2],
        "symmetrical_mirrors": False,
        "symmetrical_cavities": False,
        "max_spacer": 6,
        "n_tasks": 1,
        "seed": 2024,
        **changes,
    }
