"""Prints every speed ratio beside its target. Each area is a module whose ratios() yields them."""

import importlib
import sys

AREAS = ["optics", "color", "merit", "filters", "lumivex"]

for area in sys.argv[1:] or AREAS:
    print(f"\n{area:<72}{'measured':>9}{'target':>9}")
    for what, measured, target, at_most in importlib.import_module(area).ratios():
        met = measured <= target if at_most else measured >= target
        goal = f"{'<=' if at_most else '>='} {target:g}"
        print(f"  {what:<70}{measured:>9.3g}{goal:>9}{'' if met else '  short'}", flush=True)
