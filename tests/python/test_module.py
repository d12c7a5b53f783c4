"""The module as the interpreter and the type checker see it."""

import importlib
import platform
import subprocess
import sys
import types
from pathlib import Path

import pytest

import quarzen
from processes import not_sanitized, run_script
from quarzen.optical import PyKoraProps

ROOT = Path(__file__).parents[2]


COLOR_FUNCTIONS = """
    standard_wavelengths blackbody_spectrum blackbody_spectrum_at cmf_wavelengths cmf_x_bar
    cmf_y_bar cmf_z_bar cmf_xyz get_illuminant_xy get_blackbody_xy spectrum_to_xy
    get_illuminant_chromaticity get_reference_white_xyz xyz_to_cielab xyz_to_cielab_with_ref
    xyz_to_cieluv xyz_to_cieluv_with_ref cielab_to_xyz cieluv_to_xyz lchuv_to_luv
    xyz_to_cielchab xyz_to_cielchab_with_ref xyz_to_ciechsuv xyz_to_ciechsuv_with_ref
    xyz_to_hunterlab xyz_to_chromaticities xyz_to_cieyuv1960 xyz_to_cieyuv1976
    xy_to_xyz_ref_white lab_to_lchab luv_to_lchuv generate_lchab_polar generate_lchuv_polar
    calculate_cri calculate_cri_with_light_source calculate_xyz calculate_cct_duv sample_to_xyz
    sample_to_xyz_batch xyz_to_srgb delta_e_cmc delta_e_cie94 delta_e_cie2000
    color_spec_contour_cie76 color_spec_contour_cie94 color_spec_contour_cmc_lc
    color_spec_contour_cie2000 dxyz_to_cielab_with_ref dxyz_to_cielab_row
    dxyz_to_cieluv_with_ref dxyz_to_hunterlab dxyz_to_chromaticities dxyz_to_chromaticities_row
    dxyz_to_cieyuv1960 dxyz_to_cieyuv1960_row dxyz_to_cieyuv1976 dxyz_to_cieyuv1976_row
    dxyz_to_cielchab_with_ref dxyz_to_ciechsuv_with_ref dominant_wavelength
    complementary_wavelength excitation_purity dominant_wavelength_batch cct_to_xy xy_to_cct_duv
    """.split()

# In the order of registration; properties end in "=", static methods in "!".
MEMBERS = {
    PyKoraProps: """
        new_with_alpha! set_inhomogeneities set_exit_ri set_rugate_layer forward compute_gd_gdd
        get_spectral get_spectral_deriv get_spectral_deriv_partial forward_ri_deriv
        get_spectral_ri_deriv forward_substrate_ri_deriv get_spectral_substrate_ri_deriv
        get_backside_substrate_ri_deriv calc_m_left_right update_thicknesses update_single_layer
        set_layer_thickness calc_3mj get_v_spechar get_drugate_spectral_deriv
        get_drugate_spectral_deriv_params rolling_forward set_factor_inh set_rugate_fractions
        update_material_ri update_substrate_ri update_ambient_ri set_custom_alpha combine_backside
        combine_backside_deriv combine_backside_deriv_partial get_backside_ri_deriv
        ambient_path_phase d_ambient_path_phase get_total_m get_amplitudes get_m_right get_eff_n
        n_points= n_layers= n_wavelengths= n_angles= s_count= thicknesses= alpha= eff_na= eff_ns=
        __reduce__ _from_pickle! __deepcopy__
        """,
    quarzen.optical.PyMeritEvaluator: """
        set_weights add_conventional_target add_integral_target add_color_target
        add_color_polygon add_stress_target clear n_residuals= spechar_ids= compute_merit
        compute_gradient compute_jacobian compute_needle_sensitivity compute_residuals __reduce__
        _from_pickle! __deepcopy__ get_partial_merit_conventional get_partial_merit_integral
        get_partial_merit_color get_partial_merit_stress
        """,
}


@pytest.mark.parametrize("owner", MEMBERS)
def test_the_members_of_the_classes(owner):
    mark = {types.GetSetDescriptorType: "=", staticmethod: "!"}
    members = [
        name + mark.get(type(member), "")
        for name, member in vars(owner).items()
        if name not in ("__module__", "__doc__", "__new__")
    ]
    assert members == MEMBERS[owner].split()
    assert owner.__bases__ == (object,)


def test_the_tree_of_modules():
    assert quarzen.__all__ == ["color", "optical"]
    assert quarzen.color.__all__ == COLOR_FUNCTIONS
    assert quarzen.optical.__all__ == [
        "PyKoraProps",
        "PyMeritEvaluator",
        "compute_ash",
        "compute_bare_back_refl",
        "matmul_chain_transmittance",
        "filter_optimize",
        "compute_spectral_from_amplitudes",
    ]
    assert importlib.import_module("quarzen.color") is quarzen.color
    assert quarzen.color.__name__ == quarzen.color.cmf_xyz.__module__ == "color"
    assert PyKoraProps.__module__ == "quarzen.optical"


@pytest.mark.parametrize(
    "operation, signature",
    [
        (quarzen.color.standard_wavelengths, "()"),
        (quarzen.color.delta_e_cmc, "(lab1, lab2, l_coef=2.0, c_coef=1.0)"),
        (quarzen.optical.PyMeritEvaluator, "(n_wavelengths, n_params)"),
        (PyKoraProps.forward, "($self, calc_derivatives)"),
        (PyKoraProps._from_pickle, "(state)"),
    ],
)
def test_text_signatures(operation, signature):
    assert operation.__text_signature__ == signature


def test_the_module_is_built_once_and_for_one_interpreter():
    script = """
        import _testcapi, sys
        import quarzen as first
        del sys.modules["quarzen"]
        import quarzen
        assert quarzen is first
        _testcapi.run_in_subinterp(
            "try: import quarzen\\nexcept ImportError as error: print(error, flush=True)"
        )
        assert quarzen.color.cmf_wavelengths().size
        """
    assert "sub-interpreters" in run_script(script).stdout


@not_sanitized
def test_only_the_entry_is_exported():
    symbols = subprocess.check_output(["nm", "-D", "--defined-only", "-j", quarzen.__file__])
    assert symbols.split() == [b"PyInit_quarzen"]


@not_sanitized
@pytest.mark.skipif(platform.machine() != "x86_64", reason="about x86-64 processors")
@pytest.mark.parametrize("processor", ["Nehalem", "Haswell,-fma"])
def test_an_old_processor_gets_an_import_error(processor):
    script = "try: import quarzen\nexcept ImportError as error: print(error)"
    assert "AVX2 and FMA" in run_script(script, through=["qemu-x86_64", "-cpu", processor]).stdout


def run_mypy(directory, module, *arguments):
    command = [sys.executable, "-m", module, *arguments]
    done = subprocess.run(command, cwd=directory, capture_output=True, text=True)
    assert done.returncode == 0, done.stdout + done.stderr


@not_sanitized
def test_the_stubs_agree_with_the_module(tmp_path):
    run_mypy(tmp_path, "mypy.stubtest", "quarzen")


@not_sanitized
def test_the_examples_type_check(tmp_path):
    run_mypy(tmp_path, "mypy", "--config-file", ROOT / "pyproject.toml", ROOT / "examples")
