"""check_example.py PROGRAM: the C example prints the reflectance of a single film."""

import cmath
import subprocess
import sys

AIR, FILM, GLASS = 1, 1.38, 1.52


def airy_reflectance(wavelength):
    front, back = (AIR - FILM) / (AIR + FILM), (FILM - GLASS) / (FILM + GLASS)
    echo = back * cmath.exp(-1j * cmath.pi * 550 / wavelength)
    return abs((front + echo) / (1 + front * echo)) ** 2


printed = subprocess.check_output(sys.argv[1:], text=True).splitlines()
assert printed == [
    f"{wavelength} nm   R = {100 * airy_reflectance(wavelength):.3f} %"
    for wavelength in range(400, 701, 50)
], printed
