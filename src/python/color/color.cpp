// The functions of quarzen.color, in the order of registration.
#include "python/interface.hpp"

#include <functional>

#include "color/blackbody.hpp"
#include "color/contours.hpp"
#include "color/conversions.hpp"
#include "color/differences.hpp"
#include "color/illuminants.hpp"
#include "color/jacobians.hpp"
#include "color/polar.hpp"
#include "color/srgb.hpp"
#include "color/tristimulus.hpp"
#include "python/color/converters.hpp"
#include "python/color/doc.hpp"

namespace quarzen::python {
namespace {

using namespace color;

using Code = std::uint8_t;
using Vector = Array<double>;
using Rows = Array<double, 2>;
using Color = Leading<3>;
using Chromaticity = Leading<2>;

// Reads one thing out of an observer's tables. `select` is a pointer to a data member or a
// callable that takes the tables; `std::invoke` treats both alike. An unknown observer code leaves
// the optional empty, so `select` is not run. The lambda's deduced return type drops the
// reference, so the member itself is copied out of the tables.
template <class Selection>
auto cmf_selection(Code observer, Selection select) {
  return if_present([&](Observer known) { return std::invoke(select, cmf_tables(known)); },
                    observer_from_code(observer));
}

// Answers a gap in either array with an empty optional rather than an error, which lets callers
// turn it into `None` through `if_present`. `viewing_from` makes the other choice and raises.
std::optional<SampledSpectrum> spectrum_from(const Vector& wavelengths, const Vector& values) {
  if (!wavelengths.contiguous || !values.contiguous) return std::nullopt;
  return SampledSpectrum{wavelengths.values(), values.values()};
}

/// Nothing if both arrays are given and one is not contiguous, whatever the illuminant.
std::optional<LightSource> source_from(ReferenceWhite illuminant, double temperature,
                                       const std::optional<Vector>& wavelengths,
                                       const std::optional<Vector>& values) {
  const auto custom = if_present(spectrum_from, wavelengths, values);
  // `custom` is empty in three cases, and only one of them is a refusal. With neither array, or
  // with just one, the source goes ahead without a spectrum and a lone array has no effect. With
  // both given, an empty `custom` can only mean that one of them is not contiguous.
  if (wavelengths && values && !custom) return std::nullopt;
  return LightSource{illuminant, temperature, custom};
}

Viewing viewing_from(const Vector& illuminant, const Vector& cmf_x, const Vector& cmf_y,
                     const Vector& cmf_z, double wavelength_step) {
  // A braced list is evaluated from left to right, so if several arrays are not contiguous the
  // first in the order illuminant, x, y, z is the one reported. An ordinary function call would
  // not fix that order.
  return {illuminant.values_or_fault("illuminant must be contiguous: NotContiguousError"),
          cmf_x.values_or_fault("cmf_x must be contiguous: NotContiguousError"),
          cmf_y.values_or_fault("cmf_y must be contiguous: NotContiguousError"),
          cmf_z.values_or_fault("cmf_z must be contiguous: NotContiguousError"), wavelength_step};
}

// Four families of functions share their parameters, and so their declaration.

template <auto query>
void declare_white_query(Module& module, const char* name, const char* text) {
  // `query` is a template argument, so the lambda captures nothing and each instantiation has its
  // own code. The names in the list must stand in the order of the lambda's parameters, because a
  // call's arguments are sorted into slots by their place in this list.
  module.def(
      name,
      {"illuminant", "observer", arg("temperature") = 6500.0, arg("wavelengths") = std::nullopt,
       arg("values") = std::nullopt},
      [](ReferenceWhite illuminant, Code observer, double temperature,
         std::optional<Vector> wavelengths, std::optional<Vector> values) {
        const auto source = source_from(illuminant, temperature, wavelengths, values);
        // Two things can be absent here: the source, when a given spectrum is not contiguous, and
        // the observer, when its code is unknown. Either one skips `query` and gives `None`.
        return list_or_none(if_present(query, source, observer_from_code(observer)));
      },
      text);
}

template <auto contour>
void declare_contour(Module& module, const char* name, const char* text) {
  module.def(
      name, {"ref_values", "space", "delta_e", "white_point_xy", "num_segments", "output_space"},
      [](Block reference, ContourColorSpace space, double delta_e, Block white,
         std::size_t segments, ContourColorSpace output) {
        // The braces fill the contour's settings by position, so this order has to follow the
        // fields and not the names above. `reference` and `white` share a type, as do `space` and
        // `output`; swapping either pair would still compile.
        return table_of(contour({reference, space, delta_e, white, segments, output}));
      },
      text);
}

/// A colour against a white of the caller's. Both arrays are found contiguous before either
/// length is tested, `xyz` first.
template <auto convert>
void declare_against_white(Module& module, const char* name, const char* white_name,
                           const char* text) {
  // The name of the second parameter is passed in because callers can use it as a keyword, and it
  // differs between functions: "xyz_n" for the Hunter Lab pair, "xyz_ref" for the others.
  module.def(
      name, {"xyz", white_name},
      [](Block xyz, Block white) {
        // A statement of its own, since the order in which a call's arguments are evaluated is
        // unspecified. If both arrays are too short, the fault is then reliably that of `xyz`.
        const Triple head = leading<3>(xyz);
        return convert(head, leading<3>(white));
      },
      text);
}

template <auto search>
void declare_locus_search(Module& module, const char* name, const char* text) {
  module.def(
      name, {"xy", "xy_n", "observer"},
      [](Vector xy, Vector xy_n, Code observer) {
        // Not `Chromaticity`: every reason for `None` goes before the fault of a short array.
        const auto run = [](Reals stimulus, Reals white, Observer known) {
          // Cut before the call to `search` so that a short `xy` is reported ahead of a short
          // `xy_n`.
          const XyPair point = leading<2>(stimulus);
          return search(point, leading<2>(white), known);
        };
        // The lengths are tested inside `run`, which needs all three values present. A one-element
        // `xy` with an unknown observer code therefore gives `None`, and the same `xy` with a
        // known observer gives the fault.
        return if_present(run, if_contiguous(xy), if_contiguous(xy_n),
                          observer_from_code(observer));
      },
      text);
}

void declare_spectral_data(Module& module) {
  using Cmfs = cie::ColorMatchingFunctions;

  module.def(
      "standard_wavelengths", {}, [] { return standard_wavelengths(); }, doc::standard_wavelengths);

  module.def(
      "blackbody_spectrum", {"temperature"},
      [](double temperature) { return blackbody_spectrum(temperature); }, doc::blackbody_spectrum);

  module.def(
      "blackbody_spectrum_at", {"temperature", "wavelengths"},
      [](double temperature, Vector wavelengths) {
        // Raises for a gap in the array, unlike the functions built on `spectrum_from`, which
        // return `None`. The temperature plays no part in that test.
        return blackbody_spectrum_at(
            temperature,
            wavelengths.values_or_fault("wavelengths must be contiguous: NotContiguousError"));
      },
      doc::blackbody_spectrum_at);

  module.def(
      "cmf_wavelengths", {}, [] { return cmf_wavelengths(); }, doc::cmf_wavelengths);

  module.def(
      "cmf_x_bar", {"observer"},
      [](Code observer) { return cmf_selection(observer, &Cmfs::x_bar); }, doc::cmf_x_bar);

  module.def(
      "cmf_y_bar", {"observer"},
      [](Code observer) { return cmf_selection(observer, &Cmfs::y_bar); }, doc::cmf_y_bar);

  module.def(
      "cmf_z_bar", {"observer"},
      [](Code observer) { return cmf_selection(observer, &Cmfs::z_bar); }, doc::cmf_z_bar);

  module.def(
      "cmf_xyz", {"observer"},
      [](Code observer) {
        // A lambda in place of a member pointer, so that the observer is looked up once for all
        // three curves. The tuple reaches Python as a tuple whose items are converted one by one.
        return cmf_selection(observer, [](const Cmfs& cmfs) {
          return std::tuple{cmfs.x_bar, cmfs.y_bar, cmfs.z_bar};
        });
      },
      doc::cmf_xyz);
}

void declare_whites(Module& module) {
  module.def(
      "get_illuminant_xy", {"illuminant", "observer"},
      [](ReferenceWhite illuminant, Code observer) {
        // `if_present` works on optionals, so the illuminant is wrapped although it is always
        // there. Of the two inputs only the observer can be missing.
        return list_or_none(if_present(tabulated_white_point, std::optional(illuminant),
                                       observer_from_code(observer)));
      },
      doc::get_illuminant_xy);

  module.def(
      "get_blackbody_xy", {"temperature", "observer"},
      [](double temperature, Code observer) {
        return list_or_none(
            if_present(blackbody_xy, std::optional(temperature), observer_from_code(observer)));
      },
      doc::get_blackbody_xy);

  module.def(
      "spectrum_to_xy", {"wavelengths", "values", "observer"},
      [](Vector wavelengths, Vector values, Code observer) {
        // The arrays are required here, so `source_from` sees both as given: the result is a
        // source with a spectrum, or nothing if one has a gap. The 0 fills the temperature, for
        // which this function has no parameter.
        return list_or_none(if_present(illuminant_chromaticity,
                                       source_from(ReferenceWhite::Custom, 0, wavelengths, values),
                                       observer_from_code(observer)));
      },
      doc::spectrum_to_xy);

  declare_white_query<illuminant_chromaticity>(module, "get_illuminant_chromaticity",
                                               doc::get_illuminant_chromaticity);

  declare_white_query<reference_white_xyz>(module, "get_reference_white_xyz",
                                           doc::get_reference_white_xyz);
}

// The forward conversions come in pairs. The plain form takes the white as x and y and first
// expands it with `xy_to_xyz_ref_white`; the `_with_ref` form takes the white's XYZ as it is. Both
// then call the same conversion, so a change to it shows in both. `Color` and `Chromaticity` fault
// on short arrays while the arguments are converted, before a lambda runs.
void declare_uniform_spaces(Module& module) {
  module.def(
      "xyz_to_cielab", {"xyz", "illuminant_xy"},
      [](Color xyz, Chromaticity white) { return xyz_to_lab(xyz, xy_to_xyz_ref_white(white)); },
      doc::xyz_to_cielab);

  module.def(
      "xyz_to_cielab_with_ref", {"xyz", "xyz_ref"},
      [](Color xyz, Color white) { return xyz_to_lab(xyz, white); }, doc::xyz_to_cielab_with_ref);

  module.def(
      "xyz_to_cieluv", {"xyz", "illuminant_xy"},
      [](Color xyz, Chromaticity white) { return xyz_to_luv(xyz, xy_to_xyz_ref_white(white)); },
      doc::xyz_to_cieluv);

  module.def(
      "xyz_to_cieluv_with_ref", {"xyz", "xyz_ref"},
      [](Color xyz, Color white) { return xyz_to_luv(xyz, white); }, doc::xyz_to_cieluv_with_ref);

  // The inverse takes the white as x and y directly, without the `xy_to_xyz_ref_white` step of the
  // forward direction. The same holds for `cieluv_to_xyz` below.
  module.def(
      "cielab_to_xyz", {"lab", "illuminant_xy"},
      [](Color lab, Chromaticity white) { return lab_to_xyz(lab, white); }, doc::cielab_to_xyz);

  module.def(
      "cieluv_to_xyz", {"luv", "illuminant_xy"},
      [](Color luv, Chromaticity white) { return luv_to_xyz(luv, white); }, doc::cieluv_to_xyz);

  module.def(
      "lchuv_to_luv", {"lch"}, [](Color lch) { return from_lch(lch); }, doc::lchuv_to_luv);

  module.def(
      "xyz_to_cielchab", {"xyz", "illuminant_xy"},
      [](Color xyz, Chromaticity white) { return xyz_to_lchab(xyz, xy_to_xyz_ref_white(white)); },
      doc::xyz_to_cielchab);

  module.def(
      "xyz_to_cielchab_with_ref", {"xyz", "xyz_ref"},
      [](Color xyz, Color white) { return xyz_to_lchab(xyz, white); },
      doc::xyz_to_cielchab_with_ref);

  module.def(
      "xyz_to_ciechsuv", {"xyz", "illuminant_xy"},
      [](Color xyz, Chromaticity white) { return xyz_to_chsuv(xyz, xy_to_xyz_ref_white(white)); },
      doc::xyz_to_ciechsuv);

  module.def(
      "xyz_to_ciechsuv_with_ref", {"xyz", "xyz_ref"},
      [](Color xyz, Color white) { return xyz_to_chsuv(xyz, white); },
      doc::xyz_to_ciechsuv_with_ref);
}

void declare_other_spaces(Module& module) {
  declare_against_white<xyz_to_hunterlab>(module, "xyz_to_hunterlab", "xyz_n",
                                          doc::xyz_to_hunterlab);

  module.def(
      "xyz_to_chromaticities", {"xyz"}, [](Color xyz) { return xyz_to_chromaticities(xyz); },
      doc::xyz_to_chromaticities);

  module.def(
      "xyz_to_cieyuv1960", {"xyz"}, [](Color xyz) { return xyz_to_yuv1960(xyz); },
      doc::xyz_to_cieyuv1960);

  module.def(
      "xyz_to_cieyuv1976", {"xyz"}, [](Color xyz) { return xyz_to_yuv1976(xyz); },
      doc::xyz_to_cieyuv1976);

  module.def(
      "xy_to_xyz_ref_white", {"xy"}, [](Chromaticity xy) { return xy_to_xyz_ref_white(xy); },
      doc::xy_to_xyz_ref_white);

  // This and `luv_to_lchuv` share `to_lch`, since the step from rectangular to polar coordinates
  // is the same for a*, b* and u*, v*. A change made for one space also reaches the other.
  module.def(
      "lab_to_lchab", {"lab"}, [](Color lab) { return to_lch(lab); }, doc::lab_to_lchab);

  module.def(
      "luv_to_lchuv", {"luv"}, [](Color luv) { return to_lch(luv); }, doc::luv_to_lchuv);
}

// Both wheels hand over the same four settings by position. `size_px` and `num_hues` have the same
// type, so exchanging them would compile without complaint.
void declare_wheels(Module& module) {
  module.def(
      "generate_lchab_polar", {"size_px", "l", "white_point_xy", "num_hues"},
      [](std::size_t size_px, double l, XyPair white, std::size_t num_hues) {
        return lchab_wheel({size_px, l, white, num_hues});
      },
      doc::generate_lchab_polar);

  module.def(
      "generate_lchuv_polar", {"size_px", "l", "white_point_xy", "num_hues"},
      [](std::size_t size_px, double l, XyPair white, std::size_t num_hues) {
        return lchuv_wheel({size_px, l, white, num_hues});
      },
      doc::generate_lchuv_polar);
}

void declare_lamps(Module& module) {
  module.def(
      "calculate_cri", {"wavelengths", "values"},
      [](Vector wavelengths, Vector values) {
        // `spectrum_from` already returns an optional, so an array with a gap leads to `None` and
        // `cri_of_spd` is not called.
        return if_present(cri_of_spd, spectrum_from(wavelengths, values));
      },
      doc::calculate_cri);

  module.def(
      "calculate_cri_with_light_source", {"wavelengths", "samples", "light_source"},
      [](Vector wavelengths, Rows samples, Vector light_source) -> List<std::optional<CriResult>> {
        // An empty list, not `None`, stands for a gap here, because the result is a list in every
        // case. The return type is spelled out because it cannot be deduced from braces. `samples`
        // is not part of the test and is passed on as a two-dimensional array.
        if (!wavelengths.contiguous || !light_source.contiguous) return {};
        // The braces wrap the vector of results as a `List`, so Python gets a list rather than an
        // array. Its items are optional, so a single sample can be `None` while the others have
        // results.
        return {cri_of_filtered_source(wavelengths.values(), samples, light_source.values())};
      },
      doc::calculate_cri_with_light_source);

  module.def(
      "calculate_xyz", {"wavelengths", "values"},
      [](Vector wavelengths, Vector values) {
        // `list_or_none` gives Python a list; a bare `std::array` of numbers would be converted to
        // a NumPy array instead.
        return list_or_none(if_present(xyz_of_spd, spectrum_from(wavelengths, values)));
      },
      doc::calculate_xyz);

  module.def(
      "calculate_cct_duv", {"wavelengths", "values"},
      [](Vector wavelengths, Vector values) {
        return if_present(cct_duv_of_spd, spectrum_from(wavelengths, values));
      },
      doc::calculate_cct_duv);
}

void declare_samples(Module& module) {
  module.def(
      "sample_to_xyz", {"sample", "illuminant", "cmf_x", "cmf_y", "cmf_z", "wavelength_step"},
      [](Vector sample, Vector illuminant, Vector x, Vector y, Vector z, double step) {
        // Tested before `viewing_from` is called, so a gap in the sample is reported ahead of one
        // in the illuminant or the curves.
        const Reals values =
            sample.values_or_fault("sample must be contiguous: NotContiguousError");
        return list_of(sample_to_xyz(values, viewing_from(illuminant, x, y, z, step)));
      },
      doc::sample_to_xyz);

  module.def(
      "sample_to_xyz_batch",
      {"samples", "illuminant", "cmf_x", "cmf_y", "cmf_z", "wavelength_step"},
      [](Rows samples, Vector illuminant, Vector x, Vector y, Vector z, double step) {
        // The samples go on as a two-dimensional array with no test for gaps here; only the four
        // arrays of the viewing conditions raise for that.
        return table_of(sample_to_xyz_batch(samples, viewing_from(illuminant, x, y, z, step)));
      },
      doc::sample_to_xyz_batch);

  module.def(
      "xyz_to_srgb", {"xyz"}, [](Color xyz) { return xyz_to_srgb(xyz); }, doc::xyz_to_srgb);
}

void declare_differences(Module& module) {
  // The defaults give the customary 2:1 weighting of lightness to chroma. They must be written as
  // doubles: a plain `2` converts equally well to `double` and `bool`, so the assignment to `arg`
  // would be ambiguous.
  module.def(
      "delta_e_cmc", {"lab1", "lab2", arg("l_coef") = 2.0, arg("c_coef") = 1.0},
      [](Color lab1, Color lab2, double l, double c) { return cmc(lab1, lab2, l, c); },
      doc::delta_e_cmc);

  module.def(
      "delta_e_cie94", {"lab1", "lab2", arg("textiles") = false},
      [](Color lab1, Color lab2, bool textiles) { return cie94(lab1, lab2, textiles); },
      doc::delta_e_cie94);

  module.def(
      "delta_e_cie2000", {"lab1", "lab2"},
      [](Color lab1, Color lab2) { return ciede2000(lab1, lab2); }, doc::delta_e_cie2000);
}

void declare_contours(Module& module) {
  declare_contour<contour_cie76>(module, "color_spec_contour_cie76", doc::color_spec_contour_cie76);

  // Written out because `textiles` stands between `num_segments` and `output_space`, while
  // `declare_contour` has a fixed list of six names. Positional callers depend on that place. The
  // flag is passed beside the shared settings, not as one of them.
  module.def(
      "color_spec_contour_cie94",
      {"ref_values", "space", "delta_e", "white_point_xy", "num_segments", "textiles",
       "output_space"},
      [](Block reference, ContourColorSpace space, double delta_e, Block white,
         std::size_t segments, bool textiles, ContourColorSpace output) {
        return table_of(
            contour_cie94({reference, space, delta_e, white, segments, output}, textiles));
      },
      doc::color_spec_contour_cie94);

  declare_contour<contour_cmc>(module, "color_spec_contour_cmc_lc", doc::color_spec_contour_cmc_lc);

  declare_contour<contour_cie2000>(module, "color_spec_contour_cie2000",
                                   doc::color_spec_contour_cie2000);
}

void declare_jacobians(Module& module) {
  declare_against_white<jacobian_cielab>(module, "dxyz_to_cielab_with_ref", "xyz_ref",
                                         doc::dxyz_to_cielab_with_ref);

  // `Block` does not test the length as `Color` does, so a short array and any row number get as
  // far as `jacobian_cielab_row`. Rules about either belong there. The other `_row` functions
  // below work the same way.
  module.def(
      "dxyz_to_cielab_row", {"xyz", "xyz_ref", "row"},
      [](Block xyz, Block white, std::size_t row) { return jacobian_cielab_row(xyz, white, row); },
      doc::dxyz_to_cielab_row);

  declare_against_white<jacobian_cieluv>(module, "dxyz_to_cieluv_with_ref", "xyz_ref",
                                         doc::dxyz_to_cieluv_with_ref);

  declare_against_white<jacobian_hunterlab>(module, "dxyz_to_hunterlab", "xyz_n",
                                            doc::dxyz_to_hunterlab);

  // With a single array there is no order of faults between two arrays to keep, so `Color` can
  // test it during conversion and `declare_against_white` is not needed.
  module.def(
      "dxyz_to_chromaticities", {"xyz"}, [](Color xyz) { return jacobian_chromaticities(xyz); },
      doc::dxyz_to_chromaticities);

  module.def(
      "dxyz_to_chromaticities_row", {"xyz", "row"},
      [](Block xyz, std::size_t row) { return jacobian_chromaticities_row(xyz, row); },
      doc::dxyz_to_chromaticities_row);

  module.def(
      "dxyz_to_cieyuv1960", {"xyz"}, [](Color xyz) { return jacobian_cieyuv1960(xyz); },
      doc::dxyz_to_cieyuv1960);

  module.def(
      "dxyz_to_cieyuv1960_row", {"xyz", "row"},
      [](Block xyz, std::size_t row) { return jacobian_cieyuv1960_row(xyz, row); },
      doc::dxyz_to_cieyuv1960_row);

  module.def(
      "dxyz_to_cieyuv1976", {"xyz"}, [](Color xyz) { return jacobian_cieyuv1976(xyz); },
      doc::dxyz_to_cieyuv1976);

  module.def(
      "dxyz_to_cieyuv1976_row", {"xyz", "row"},
      [](Block xyz, std::size_t row) { return jacobian_cieyuv1976_row(xyz, row); },
      doc::dxyz_to_cieyuv1976_row);

  declare_against_white<jacobian_cielchab>(module, "dxyz_to_cielchab_with_ref", "xyz_ref",
                                           doc::dxyz_to_cielchab_with_ref);

  declare_against_white<jacobian_ciechsuv>(module, "dxyz_to_ciechsuv_with_ref", "xyz_ref",
                                           doc::dxyz_to_ciechsuv_with_ref);
}

void declare_spectral_locus(Module& module) {
  declare_locus_search<find_dominant_wavelength>(module, "dominant_wavelength",
                                                 doc::dominant_wavelength);

  declare_locus_search<find_complementary_wavelength>(module, "complementary_wavelength",
                                                      doc::complementary_wavelength);

  declare_locus_search<excitation_purity>(module, "excitation_purity", doc::excitation_purity);

  module.def(
      "dominant_wavelength_batch", {"xy_batch", "xy_n", "observer"},
      [](Rows xy_batch, Vector xy_n, Code observer) {
        // Runs only if the white is contiguous and the observer known, and otherwise the result is
        // `None`. Unlike the single search, it passes the white on whole, without cutting it to
        // two values here.
        const auto search = [&](Reals white, Observer known) {
          const auto rows = dominant_wavelength_batch(xy_batch, white, known);
          // An empty batch gives an array of shape (0, 0), which callers can tell from the `None`
          // of an unknown observer. The shape is stated because there is no row to take a column
          // count from.
          return rows.empty() ? Shaped<double, 2>{{}, {0, 0}} : table_of(rows);
        };
        return if_present(search, if_contiguous(xy_n), observer_from_code(observer));
      },
      doc::dominant_wavelength_batch);
}

void declare_planckian_locus(Module& module) {
  // The observer is fixed to `Observer::cie1931`, so nothing can be absent and the pair goes
  // straight to `list_of`. `get_blackbody_xy` calls the same function with an observer of the
  // caller's choice.
  module.def(
      "cct_to_xy", {"cct"},
      [](double cct) { return list_of(blackbody_xy(cct, Observer::cie1931)); }, doc::cct_to_xy);

  module.def(
      "xy_to_cct_duv", {"x", "y"},
      [](double x, double y) {
        // The search is given XYZ, so the chromaticity is first expanded as if it were a white
        // point. x and y come as plain numbers, which leaves no array to test for length or gaps.
        return robertson_cct_duv(xy_to_xyz_ref_white({x, y}));
      },
      doc::xy_to_cct_duv);
}

}  // namespace

// Calls the groups in the order in which they are defined above, and that keeps the order of the
// file equal to the order of registration. A new group needs a call here, at the place that
// matches its definition, or its functions are not registered.
void declare_color(Module& module) {
  declare_spectral_data(module);
  declare_whites(module);
  declare_uniform_spaces(module);
  declare_other_spaces(module);
  declare_wheels(module);
  declare_lamps(module);
  declare_samples(module);
  declare_differences(module);
  declare_contours(module);
  declare_jacobians(module);
  declare_spectral_locus(module);
  declare_planckian_locus(module);
}

}  // namespace quarzen::python
