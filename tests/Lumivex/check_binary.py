"""check_binary.py LIBRARY: it exports its nine functions only, and needs only the system."""

import re
import subprocess
import sys

EXPORTS = {
    "init",
    "calc_M",
    "forward",
    "forward_backward",
    "update_top_props",
    "update_koraprops_real_n",
    "update_koraprops_real_n_simd",
    "matmul_22X",
    "calc_v_t_tau",
}
SYSTEM = r"(KERNEL32|msvcrt)\.dll|(libc|libm|libpthread|libgcc_s|libstdc\+\+|ld-linux.*)\.so\.\d"


def find_all(pattern, *command):
    return set(re.findall(pattern, subprocess.check_output(command, text=True), re.M))


library = sys.argv[1]
if library.endswith(".dll"):
    objdump = ("x86_64-w64-mingw32-objdump", "-p", library)
    exported = find_all(r"^\t\[ *\d+\] (\S+)$", *objdump)
    needed = find_all(r"DLL Name: (\S+)", *objdump)
else:
    exported = find_all(r"(\S+)$", "nm", "--dynamic", "--defined-only", library)
    needed = find_all(r"Shared library: \[(.*)\]", "readelf", "--dynamic", library)

assert exported == EXPORTS, exported ^ EXPORTS
assert needed and all(re.fullmatch(SYSTEM, name) for name in needed), needed
