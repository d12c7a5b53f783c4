// The docstrings of quarzen.color, in the order of registration.
#pragma once

namespace quarzen::python::doc {

// Both ends are on the grid, so the count is 780 - 380 + 1 = 401, and element i stands for 380 + i
// nm. As with the other texts here, the array has static storage, so a pointer to it stays valid
// for the whole process.
inline constexpr char standard_wavelengths[] =
    R"(Get standard CIE wavelengths (380-780nm, 1nm step, 401 values)

This is the standard CIE wavelength range for color calculations.)";

// The raw string ends at the first parenthesis followed by a quote, so the last line's own closing
// parenthesis stands just before the delimiter and belongs to the text.
inline constexpr char blackbody_spectrum[] =
    R"(Get blackbody (Planckian) spectrum values at standard wavelengths (380-780nm, 1nm step)

# Arguments
* `temperature` - Temperature in Kelvin

# Returns
Array of 401 spectral radiance values (380-780nm, 1nm step))";

// At 3000 K the peak lies near 2898000/3000 = 966 nm, outside the 380-780 nm grid. Wavelengths go
// in as nanometres but the radiance is per metre of wavelength; divide by 1e9 for a value per
// nanometre.
inline constexpr char blackbody_spectrum_at[] =
    R"(Evaluate Planck's law at arbitrary wavelengths (not limited to 380-780nm)

Unlike `blackbody_spectrum` which only covers the CIE visible range,
this function computes spectral radiance at any wavelength. Essential for
near-IR applications where the blackbody peak falls beyond 780nm
(Wien's law: λ_max ≈ 2898000/T nm).

Returns raw spectral radiance values (W·sr⁻¹·m⁻²·m⁻¹). Normalize to
peak=1 on the caller side if desired.

# Arguments
* `temperature` - Temperature in Kelvin (must be > 0)
* `wavelengths` - Wavelengths in nanometers

# Returns
Array of spectral radiance values, one per input wavelength)";

// The count is 830 - 360 + 1 = 471. This grid starts 20 nm below the 401-value one, so 380 nm is
// element 20 here and 780 nm is element 420; arrays on the two grids must be aligned before they
// are multiplied.
inline constexpr char cmf_wavelengths[] = R"(Get CMF wavelengths (360-830nm, 1nm step, 471 values)

Returns the extended CIE wavelength grid for color matching functions.)";

// Element i belongs to 360 + i nm, for example element 195 to 555 nm. The observer is passed as a
// plain integer, so the text has to spell out both codes.
inline constexpr char cmf_x_bar[] = R"(Get CMF x̄(λ) values for the specified observer

# Arguments
* `observer` - Observer integer value (1=CIE 1931 2°, 2=CIE 1964 10°)

# Returns
Array of 471 x̄ values (360-830nm, 1nm step))";

// This is the function that ties Y to luminance: the sum of E(λ) * ȳ(λ) is the divisor in the
// normalization that sample_to_xyz describes.
inline constexpr char cmf_y_bar[] = R"(Get CMF ȳ(λ) values for the specified observer

# Arguments
* `observer` - Observer integer value (1=CIE 1931 2°, 2=CIE 1964 10°)

# Returns
Array of 471 ȳ values (360-830nm, 1nm step))";

inline constexpr char cmf_z_bar[] = R"(Get CMF z̄(λ) values for the specified observer

# Arguments
* `observer` - Observer integer value (1=CIE 1931 2°, 2=CIE 1964 10°)

# Returns
Array of 471 z̄ values (360-830nm, 1nm step))";

// The order in the tuple is x̄, ȳ, z̄, the same order in which sample_to_xyz takes its three CMF
// arguments. Its samples must then be on the 471-value grid too.
inline constexpr char cmf_xyz[] = R"(Get all CMF data (x̄, ȳ, z̄) for the specified observer

Returns all three color matching functions in a single call for efficiency.

# Arguments
* `observer` - Observer integer value (1=CIE 1931 2°, 2=CIE 1964 10°)

# Returns
Tuple of (x_bar, y_bar, z_bar) arrays, each with 471 values (360-830nm, 1nm step))";

// The arguments leave no place for a temperature or a spectrum, so a blackbody or custom white
// cannot be answered here; get_reference_white_xyz takes those inputs as well.
inline constexpr char get_illuminant_xy[] =
    R"(Get xy chromaticity coordinates for a standard illuminant

# Arguments
* `illuminant` - ReferenceWhite integer value (matches Python IntEnum)
* `observer` - Observer integer value (matches Python IntEnum)

# Returns
`[x, y]` chromaticity coordinates, or None if not a standard illuminant)";

inline constexpr char get_blackbody_xy[] =
    R"(Get xy chromaticity coordinates for a blackbody radiator

# Arguments
* `temperature` - Color temperature in Kelvin
* `observer` - Observer integer value (matches Python IntEnum)

# Returns
`[x, y]` chromaticity coordinates)";

// Chromaticity is a ratio of tristimulus values, so the scale of the spectrum cancels: doubling
// every value leaves x and y as they were.
inline constexpr char spectrum_to_xy[] = R"(Compute xy chromaticity from a custom spectrum)";

inline constexpr char get_illuminant_chromaticity[] =
    R"(Unified function to get illuminant chromaticity (all types))";

// The result has Y=100, while the functions ending in _with_ref expect a white with Y=1. Divide by
// 100 in between: [95.05, 100, 108.88] becomes [0.9505, 1, 1.0888].
inline constexpr char get_reference_white_xyz[] =
    R"(Get XYZ tristimulus values for a reference white (all types)

Returns XYZ values normalized so Y=100.

# Arguments
* `illuminant` - ReferenceWhite integer value (matches Python IntEnum)
* `observer` - Observer integer value (matches Python IntEnum)
* `temperature` - Color temperature in Kelvin (only used for BlackBody)
* `wavelengths` - Optional wavelength array for Custom illuminant
* `values` - Optional SPD values for Custom illuminant

# Returns
`[X, Y, Z]` tristimulus values with Y=100, or None if calculation fails)";

// The white itself maps to [100, 0, 0]. For a mid grey with Y = 18.42, L* = 116 * cbrt(0.1842) -
// 16, which is about 50.
inline constexpr char xyz_to_cielab[] = R"(Convert XYZ to CIELAB (L*a*b*) color space.

Uses the standard CIE L*a*b* formulas with the illuminant-relative normalization.

Args:
    xyz: XYZ tristimulus values in 0-100 range [X, Y, Z]
    illuminant_xy: Illuminant chromaticity coordinates [x, y]

Returns:
    LAB values [L*, a*, b*] where L* is in 0-100 range)";

// The two arguments are on different scales on purpose: a sample of [95.05, 100, 108.88] against a
// reference of [0.9505, 1, 1.0888] is the white itself and gives L* = 100.
inline constexpr char xyz_to_cielab_with_ref[] =
    R"(Convert XYZ to CIELAB using pre-computed reference white XYZ.

More efficient when processing many samples with the same illuminant.
Use xy_to_xyz_ref_white() to pre-compute the reference.

Args:
    xyz: XYZ tristimulus values in 0-100 range [X, Y, Z]
    xyz_ref: Reference white XYZ with Y=1 (from xy_to_xyz_ref_white)

Returns:
    LAB values [L*, a*, b*] where L* is in 0-100 range)";

// u* and v* are offsets from the white's u' and v' multiplied by 13 L*, so a colour with the
// white's chromaticity gets 0 for both at any lightness.
inline constexpr char xyz_to_cieluv[] = R"(Convert XYZ to CIELUV (L*u*v*) color space.

Args:
    xyz: XYZ tristimulus values in 0-100 range [X, Y, Z]
    illuminant_xy: Illuminant chromaticity coordinates [x, y]

Returns:
    LUV values [L*, u*, v*] where L* is in 0-100 range)";

// The reference has the same Y=1 scale as for CIELAB, so one result of xy_to_xyz_ref_white serves
// both conversions.
inline constexpr char xyz_to_cieluv_with_ref[] =
    R"(Convert XYZ to CIELUV using pre-computed reference white XYZ.

Args:
    xyz: XYZ tristimulus values in 0-100 range [X, Y, Z]
    xyz_ref: Reference white XYZ with Y=1 (from xy_to_xyz_ref_white)

Returns:
    LUV values [L*, u*, v*] where L* is in 0-100 range)";

// The round trip holds only with the white used on the way in. L* alone fixes Y: for L* = 50, Y =
// 100 * ((50 + 16) / 116)^3, about 18.42, whatever the white.
inline constexpr char cielab_to_xyz[] = R"(Convert CIELAB to XYZ tristimulus values.

Args:
    lab: LAB values [L*, a*, b*]
    illuminant_xy: Illuminant chromaticity coordinates [x, y]

Returns:
    XYZ tristimulus values in 0-100 range [X, Y, Z])";

// The white has to be the one used for the forward conversion, since u* and v* are offsets from
// its chromaticity.
inline constexpr char cieluv_to_xyz[] = R"(Convert CIELUV to XYZ tristimulus values.

Args:
    luv: LUV values [L*, u*, v*]
    illuminant_xy: Illuminant chromaticity coordinates [x, y]

Returns:
    XYZ tristimulus values in 0-100 range [X, Y, Z])";

// The input order is L*, C*, H, as luv_to_lchuv returns it. For example, [50, 10, 90] gives [50,
// 0, 10], because u* = C* cos H and v* = C* sin H.
inline constexpr char lchuv_to_luv[] = R"(Convert LCH_uv cylindrical coordinates back to L*u*v*.

Args:
    lch: Cylindrical coordinates [L*, C*, H°] where H is in degrees

Returns:
    LUV values [L*, u*, v*])";

// Hue comes first here, unlike in lab_to_lchab. A colour with Lab values [50, 3, 4] gives about
// [53.13, 50, 5].
inline constexpr char xyz_to_cielchab[] = R"(Convert XYZ to CIE LCH_ab cylindrical coordinates.

LCH_ab is the cylindrical representation of CIELAB:
H is hue angle in degrees [0, 360)
L* is lightness (same as CIELAB)
C* is chroma = sqrt(a*² + b*²)

Args:
    xyz: XYZ tristimulus values in 0-100 range [X, Y, Z]
    illuminant_xy: Illuminant chromaticity coordinates [x, y]

Returns:
    [H, L*, C*] where H is hue in degrees)";

// The output order is again hue, lightness, chroma; the reference must have Y=1 although the
// sample is on the 0-100 scale.
inline constexpr char xyz_to_cielchab_with_ref[] =
    R"(Convert XYZ to CIE LCH_ab using pre-computed reference white XYZ.

Args:
    xyz: XYZ tristimulus values in 0-100 range [X, Y, Z]
    xyz_ref: Reference white XYZ with Y=1 (from xy_to_xyz_ref_white)

Returns:
    [H, L*, C*] where H is hue in degrees)";

inline constexpr char xyz_to_ciechsuv[] =
    R"(Convert XYZ to CIE CH_suv (chroma, hue, saturation from CIELUV).

Args:
    xyz: XYZ tristimulus values in 0-100 range [X, Y, Z]
    illuminant_xy: Illuminant chromaticity coordinates [x, y]

Returns:
    [C*, H, s_uv] where H is hue in degrees [0, 360), s_uv = C*/L*)";

inline constexpr char xyz_to_ciechsuv_with_ref[] =
    R"(Convert XYZ to CIE CH_suv using pre-computed reference white XYZ.

Args:
    xyz: XYZ tristimulus values in 0-100 range [X, Y, Z]
    xyz_ref: Reference white XYZ with Y=1 (from xy_to_xyz_ref_white)

Returns:
    [C*, H, s_uv] where H is hue in degrees [0, 360), s_uv = C*/L*)";

// Both arguments share one scale here, so a Y=1 reference from xy_to_xyz_ref_white does not fit a
// 0-100 sample. With Y = 25 and a white of Y = 100, L = 100 * sqrt(0.25) = 50.
inline constexpr char xyz_to_hunterlab[] = R"(Convert XYZ to Hunter Lab color space.

Hunter Lab is an older opponent-color space, different from CIE L*a*b*.

Args:
    xyz: XYZ tristimulus values in 0-100 range [X, Y, Z]
    xyz_n: Reference white XYZ tristimulus values (same scale as xyz)

Returns:
    [L, a, b] Hunter Lab values)";

// Y is kept because x, y and z add up to 1 and so lose the magnitude. [20, 30, 50] gives [0.2,
// 0.3, 0.5, 30], and X can be regained as x * Y / y.
inline constexpr char xyz_to_chromaticities[] = R"(Convert XYZ to chromaticity coordinates.

Computes x = X/(X+Y+Z), y = Y/(X+Y+Z), z = 1-x-y.

Args:
    xyz: XYZ tristimulus values [X, Y, Z]

Returns:
    [x, y, z, Y] chromaticity coordinates plus luminance)";

// Luminance comes first, not last as in xyz_to_chromaticities. For [20, 30, 50] the divisor is 20
// + 450 + 150 = 620, so u is about 0.129 and v about 0.290.
inline constexpr char xyz_to_cieyuv1960[] = R"(Convert XYZ to CIE 1960 UCS (Y, u, v).

The 1960 UCS uses: u = 4X/(X+15Y+3Z), v = 6Y/(X+15Y+3Z)

Args:
    xyz: XYZ tristimulus values [X, Y, Z]

Returns:
    [Y, u, v] where Y is luminance, u and v are chromaticity coordinates)";

// For [20, 30, 50] the divisor is again 620: u' stays about 0.129 and v' is 270/620, about 0.435,
// which is 1.5 times the 1960 value.
inline constexpr char xyz_to_cieyuv1976[] = R"(Convert XYZ to CIE 1976 UCS (Y, u', v').

The 1976 UCS uses: u' = 4X/(X+15Y+3Z), v' = 9Y/(X+15Y+3Z)
Note: u' = u, v' = 1.5*v (compared to 1960 UCS)

Args:
    xyz: XYZ tristimulus values [X, Y, Z]

Returns:
    [Y, u', v'] where Y is luminance, u' and v' are chromaticity coordinates)";

// X is x/y and Z is (1-x-y)/y, so y must not be 0. For example, [0.25, 0.5] gives [0.5, 1, 0.5].
// The result is the xyz_ref that the functions ending in _with_ref take.
inline constexpr char xy_to_xyz_ref_white[] =
    R"(Convert xy chromaticity to XYZ reference white with Y=1.

Args:
    xy: Chromaticity coordinates [x, y]

Returns:
    XYZ reference white [X, 1, Z])";

// Lightness passes through unchanged and stays first: [50, 3, 4] gives [50, 5, 53.13]. Do not mix
// this up with the hue-first order of xyz_to_cielchab.
inline constexpr char lab_to_lchab[] = R"(Convert CIELAB to LCHab (cylindrical representation).

Args:
    lab: CIELAB values [L*, a*, b*]

Returns:
    LCHab values [L*, C*ab, hab] where C*ab is chroma and hab is hue in degrees)";

// The result can go straight into lchuv_to_luv, which takes the same order and also reads the hue
// in degrees.
inline constexpr char luv_to_lchuv[] = R"(Convert CIELUV to LCHuv (cylindrical representation).

Args:
    luv: CIELUV values [L*, u*, v*]

Returns:
    LCHuv values [L*, C*uv, huv] where C*uv is chroma and huv is hue in degrees)";

// Each pixel takes four bytes, so a 256-pixel image is a flat array of 262144 bytes; the caller
// has to reshape it to (256, 256, 4).
inline constexpr char generate_lchab_polar[] =
    R"(Generate a polar color wheel image for LCHab color space.

Args:
    size_px: Image size in pixels (square)
    l: Lightness value (0-100)
    white_point_xy: White point chromaticity [x, y]
    num_hues: Number of discrete hue steps

Returns:
    RGBA image data as flat array (size_px * size_px * 4 bytes))";

// Arguments and result layout match generate_lchab_polar, so a caller can switch between the two
// wheels without other changes.
inline constexpr char generate_lchuv_polar[] =
    R"(Generate a polar color wheel image for LCHuv color space.

Args:
    size_px: Image size in pixels (square)
    l: Lightness value (0-100)
    white_point_xy: White point chromaticity [x, y]
    num_hues: Number of discrete hue steps

Returns:
    RGBA image data as flat array (size_px * size_px * 4 bytes))";

// The tuple is flat, in the order in which the CriResult converter builds it: general index,
// special indices, then the temperature's two parts. Ra is the mean of R1 to R8 alone; R9 to R14
// do not enter it.
inline constexpr char calculate_cri[] =
    R"(Calculate Color Rendering Index (CRI) for a light source spectrum.

Args:
    wavelengths: Wavelength values in nm
    values: Spectral power distribution values

Returns:
    Tuple of (Ra, [R1-R14], CCT, DUV) or None if calculation fails)";

// A failure gives None in its own place instead of shortening the list, so entry i still belongs
// to sample i.
inline constexpr char calculate_cri_with_light_source[] =
    R"(Calculate CRI for sample spectra weighted by a light source (batch)

Returns list of (Ra, [R1-R14], CCT, DUV) tuples, None for failed calculations)";

// This takes the wavelengths with the spectrum, whereas sample_to_xyz is given the CMF values and
// a step instead.
inline constexpr char calculate_xyz[] =
    R"(Calculate XYZ tristimulus values for a light source spectrum.

Args:
    wavelengths: Wavelength values in nm
    values: Spectral power distribution values

Returns:
    [X, Y, Z] tristimulus values or None if calculation fails)";

// By convention a positive Duv lies above the Planckian locus, on the greenish side, and a
// negative one below it, on the pinkish side.
inline constexpr char calculate_cct_duv[] =
    R"(Calculate Correlated Color Temperature and Delta uv for a light source.

Args:
    wavelengths: Wavelength values in nm
    values: Spectral power distribution values

Returns:
    Tuple of (CCT in Kelvin, Duv) or None if calculation fails)";

// A sample of 1 at all wavelengths gives Y = 100, and one of 0.5 gives Y = 50. The step dλ stands
// in both k and the sum, so it cancels in the formula, and so does the scale of the illuminant.
inline constexpr char sample_to_xyz[] =
    R"(Calculate XYZ tristimulus values for a single sample under an illuminant

Formula: X = k * sum(S(λ) * E(λ) * x̄(λ) * dλ)
where k = 100 / sum(E(λ) * ȳ(λ) * dλ)

# Arguments
* `sample` - Sample R/T values (reflectance/transmittance, same length as wavelengths)
* `illuminant` - Illuminant SPD values (same length as sample)
* `cmf_x`, `cmf_y`, `cmf_z` - Color matching function values
* `wavelength_step` - Integration step in nm (usually 1 or 5)

# Returns
[X, Y, Z] tristimulus values (Y=100 normalized))";

// k depends on the illuminant and ȳ but not on the sample, so it is the same for all rows. Samples
// of shape (10, 401) give a result of shape (10, 3).
inline constexpr char sample_to_xyz_batch[] =
    R"(Calculate XYZ tristimulus values for multiple samples under an illuminant (batch)

Formula: X = k * sum(S(λ) * E(λ) * x̄(λ) * dλ)
where k = 100 / sum(E(λ) * ȳ(λ) * dλ)

# Arguments
* `samples` - 2D array of sample R/T values, shape (N_samples, N_wavelengths)
* `illuminant` - Illuminant SPD values (same length as wavelengths)
* `cmf_x`, `cmf_y`, `cmf_z` - Color matching function values
* `wavelength_step` - Integration step in nm (usually 1 or 5)

# Returns
2D array of [X, Y, Z] values, shape (N_samples, 3))";

// The input is on the Y=100 scale and the output on 0-1, so an 8-bit image needs a further factor
// of 255. Clamping loses information: an out-of-gamut colour cannot be recovered from the result.
inline constexpr char xyz_to_srgb[] = R"(Convert XYZ100 to sRGB (0-1 range)

Args:
    xyz: XYZ tristimulus values (Y=100 normalized)

Returns:
    sRGB values in 0-1 range, clamped to gamut)";

// The coefficients divide their terms, so l_coef = 2 halves the weight of a lightness difference.
// The weights are taken from the first colour, the standard, so swapping the two can change the
// result.
inline constexpr char delta_e_cmc[] = R"(Compute Delta E CMC(l:c) color difference

Args:
    lab1: First Lab color [L, a, b]
    lab2: Second Lab color [L, a, b]
    l_coef: Lightness coefficient (default 2.0 for acceptability)
    c_coef: Chroma coefficient (default 1.0)

Returns:
    Delta E CMC value)";

// The textile choice halves the weight of lightness compared with graphic arts and also alters the
// chroma and hue constants. Results from the two settings are not comparable.
inline constexpr char delta_e_cie94[] = R"(Compute Delta E CIE94 color difference

Args:
    lab1: First Lab color [L, a, b]
    lab2: Second Lab color [L, a, b]
    textiles: If true, use textile industry weights; otherwise graphic arts

Returns:
    Delta E CIE94 value)";

// The formula uses the means of the two colours' lightness, chroma and hue, so unlike CMC it does
// not matter which colour comes first.
inline constexpr char delta_e_cie2000[] = R"(Compute Delta E CIE2000 color difference

Args:
    lab1: First Lab color [L, a, b]
    lab2: Second Lab color [L, a, b]

Returns:
    Delta E CIE2000 value)";

// In the a*b* plane this contour is a circle of radius delta_e around the reference. A closed
// outline of 36 segments needs 37 points, hence the extra row. Input and output spaces are chosen
// separately, by the same codes.
inline constexpr char color_spec_contour_cie76[] = R"(Generate a CIE76 iso-ΔE contour.

Args:
    ref_values: Reference color in the input space
    space: Input color space code (0=LAB, 1=CHROMATICITIES, 2=YUV1976, 3=XYZ, 4=HLC)
    delta_e: Target color difference
    white_point_xy: Reference white [x, y] chromaticity
    num_segments: Number of line segments
    output_space: Output color space code

Returns:
    2D array of shape (num_segments+1, 2) with contour points)";

// The textiles flag stands between num_segments and output_space, so a positional call written for
// the CIE76 contour does not carry over unchanged.
inline constexpr char color_spec_contour_cie94[] = R"(Generate a CIE94 iso-ΔE contour.

Args:
    ref_values: Reference color in the input space
    space: Input color space code
    delta_e: Target color difference
    white_point_xy: Reference white [x, y] chromaticity
    num_segments: Number of line segments
    textiles: True for textile weights, false for graphic arts
    output_space: Output color space code

Returns:
    2D array of shape (num_segments+1, 2) with contour points)";

// The l:c ratio is not an argument here, unlike in delta_e_cmc, so a contour and a difference
// computed with other coefficients need not agree.
inline constexpr char color_spec_contour_cmc_lc[] = R"(Generate a CMC(l:c) iso-ΔE contour.

Args:
    ref_values: Reference color in the input space
    space: Input color space code
    delta_e: Target color difference
    white_point_xy: Reference white [x, y] chromaticity
    num_segments: Number of line segments
    output_space: Output color space code

Returns:
    2D array of shape (num_segments+1, 2) with contour points)";

// CIEDE2000 cannot be solved directly for the distance at a given ΔE, so the distance is narrowed
// down by halving an interval; the points are therefore approximate.
inline constexpr char color_spec_contour_cie2000[] =
    R"(Generate a CIEDE2000 iso-ΔE contour via bisection.

Args:
    ref_values: Reference color in the input space
    space: Input color space code
    delta_e: Target color difference
    white_point_xy: Reference white [x, y] chromaticity
    num_segments: Number of line segments
    output_space: Output color space code

Returns:
    2D array of shape (num_segments+1, 2) with contour points)";

// Several entries are 0 by the formulas: L* depends on Y alone, a* on X and Y, and b* on Y and Z.
// Rows are outputs and columns are inputs.
inline constexpr char dxyz_to_cielab_with_ref[] =
    R"(Compute Jacobian matrix d(L*a*b*)/d(XYZ) for CIELAB conversion.

Args:
    xyz: XYZ tristimulus values [X, Y, Z]
    xyz_ref: Reference white XYZ (Y=1 normalized)

Returns:
    3x3 Jacobian matrix where J[i,j] = d(Lab[i])/d(XYZ[j]))";

// Meant for callers that need one output, such as a* with row 1; the result is that row of the
// matrix from dxyz_to_cielab_with_ref.
inline constexpr char dxyz_to_cielab_row[] =
    R"(Compute single row of Jacobian matrix d(L*a*b*)/d(XYZ).

Args:
    xyz: XYZ tristimulus values [X, Y, Z]
    xyz_ref: Reference white XYZ (Y=1 normalized)
    row: Row index (0=L*, 1=a*, 2=b*)

Returns:
    Gradient vector [d(out)/dX, d(out)/dY, d(out)/dZ])";

// The L* row has an entry for Y alone, but u* and v* depend on X, Y and Z, because all three are
// in the divisor X+15Y+3Z.
inline constexpr char dxyz_to_cieluv_with_ref[] =
    R"(Compute Jacobian matrix d(L*u*v*)/d(XYZ) for CIELUV conversion.

Args:
    xyz: XYZ tristimulus values [X, Y, Z]
    xyz_ref: Reference white XYZ (Y=1 normalized)

Returns:
    3x3 Jacobian matrix where J[i,j] = d(Luv[i])/d(XYZ[j]))";

// The white is on the Y=100 scale here, not Y=1 as for CIELAB. With it L = 10 * sqrt(Y), so dL/dY
// is 5/sqrt(Y), or 0.5 at Y = 100.
inline constexpr char dxyz_to_hunterlab[] =
    R"(Compute Jacobian matrix d(L,a,b)/d(XYZ) for Hunter Lab conversion.

Args:
    xyz: XYZ tristimulus values [X, Y, Z]
    xyz_n: Reference white XYZ (typically D65 scaled to Y=100)

Returns:
    3x3 Jacobian matrix where J[i,j] = d(Lab[i])/d(XYZ[j]))";

// x, y and z add up to 1, so the first three rows add up to 0; the last row is [0, 1, 0]. For [20,
// 30, 50], dx/dX = (100 - 20)/100² = 0.008.
inline constexpr char dxyz_to_chromaticities[] =
    R"(Compute Jacobian matrix d(x,y,z,Y)/d(XYZ) for chromaticity conversion.

Args:
    xyz: XYZ tristimulus values [X, Y, Z]

Returns:
    4x3 Jacobian matrix where J[i,j] = d(out[i])/d(XYZ[j])
    Output order: [x, y, z, Y])";

// Y is row 3 here but row 0 in the two UCS functions, so row numbers cannot be shared between
// them.
inline constexpr char dxyz_to_chromaticities_row[] =
    R"(Compute single row of Jacobian matrix d(x,y,z,Y)/d(XYZ).

Args:
    xyz: XYZ tristimulus values [X, Y, Z]
    row: Row index (0=x, 1=y, 2=z, 3=Y)

Returns:
    Gradient vector [d(out)/dX, d(out)/dY, d(out)/dZ])";

// Luminance is the first output, so the first row is [0, 1, 0]. The u and v rows fall off as XYZ
// grows, since scaling a colour does not move its chromaticity.
inline constexpr char dxyz_to_cieyuv1960[] =
    R"(Compute Jacobian matrix d(Y,u,v)/d(XYZ) for CIE 1960 UCS.

Args:
    xyz: XYZ tristimulus values [X, Y, Z]

Returns:
    3x3 Jacobian matrix where J[i,j] = d(Yuv[i])/d(XYZ[j]))";

inline constexpr char dxyz_to_cieyuv1960_row[] =
    R"(Compute single row of Jacobian matrix d(Y,u,v)/d(XYZ) for CIE 1960 UCS.

Args:
    xyz: XYZ tristimulus values [X, Y, Z]
    row: Row index (0=Y, 1=u, 2=v)

Returns:
    Gradient vector [d(out)/dX, d(out)/dY, d(out)/dZ])";

// The Y and u' rows equal those of the 1960 matrix, and the v' row is 1.5 times its v row.
inline constexpr char dxyz_to_cieyuv1976[] =
    R"(Compute Jacobian matrix d(Y,u',v')/d(XYZ) for CIE 1976 UCS.

Args:
    xyz: XYZ tristimulus values [X, Y, Z]

Returns:
    3x3 Jacobian matrix where J[i,j] = d(Yuv[i])/d(XYZ[j]))";

inline constexpr char dxyz_to_cieyuv1976_row[] =
    R"(Compute single row of Jacobian matrix d(Y,u',v')/d(XYZ) for CIE 1976 UCS.

Args:
    xyz: XYZ tristimulus values [X, Y, Z]
    row: Row index (0=Y, 1=u', 2=v')

Returns:
    Gradient vector [d(out)/dX, d(out)/dY, d(out)/dZ])";

// The hue row has no finite value at a neutral colour: with a* and b* both 0 the hue angle is
// undefined.
inline constexpr char dxyz_to_cielchab_with_ref[] =
    R"(Compute Jacobian matrix d(H,L*,C*)/d(XYZ) for CIELCHab conversion.

Args:
    xyz: XYZ tristimulus values [X, Y, Z]
    xyz_ref: Reference white XYZ (Y=1 normalized)

Returns:
    3x3 Jacobian matrix where J[i,j] = d(HLC[i])/d(XYZ[j])
    Output order: [H (hue), L* (lightness), C* (chroma)])";

// As S = C/L*, its row follows from the quotient rule, (dC - S dL*)/L*, which needs an L* other
// than 0. Hue is the second row here, not the first.
inline constexpr char dxyz_to_ciechsuv_with_ref[] =
    R"(Compute Jacobian matrix d(C,H,S)/d(XYZ) for CIE CHS_uv conversion.

CHS_uv: Chroma, Hue, and Saturation derived from CIELUV.

Args:
    xyz: XYZ tristimulus values [X, Y, Z]
    xyz_ref: Reference white XYZ (Y=1 normalized)

Returns:
    3x3 Jacobian matrix where J[i,j] = d(CHS[i])/d(XYZ[j])
    Output order: [C (chroma), H (hue), S (saturation)])";

// A result of -550 means that the line leaves through the purples and that 550 nm lies on the
// opposite side of the white. Callers that plot or compare wavelengths must handle the sign. The
// stimulus must differ from the white, or there is no line to follow.
inline constexpr char dominant_wavelength[] = R"(Compute dominant wavelength for a color stimulus

The dominant wavelength is where the line from the white point through
the color stimulus intersects the spectral locus.

If the color is on the "line of purples" (non-spectral), returns a negative
wavelength indicating the complementary wavelength.

Args:
    xy: Color stimulus chromaticity [x, y]
    xy_n: White point (achromatic stimulus) chromaticity [x, y]
    observer: Observer integer value (1=CIE2, 2=CIE10)

Returns:
    Tuple of (wavelength, xy_wl, xy_cwl) where:
    - wavelength: Dominant wavelength in nm (negative if on line of purples)
    - xy_wl: Intersection point with spectral locus [x, y]
    - xy_cwl: Complementary intersection point [x, y]
    Returns None if calculation fails.)";

// The tuple has the same layout as for dominant_wavelength, but the search runs the other way from
// the white, so the sign must be read for that direction.
inline constexpr char complementary_wavelength[] =
    R"(Compute complementary wavelength for a color stimulus

This is the wavelength in the opposite direction (extending from stimulus
through white point to spectral locus).

Args:
    xy: Color stimulus chromaticity [x, y]
    xy_n: White point (achromatic stimulus) chromaticity [x, y]
    observer: Observer integer value (1=CIE2, 2=CIE10)

Returns:
    Tuple of (wavelength, xy_wl, xy_cwl) where:
    - wavelength: Complementary wavelength in nm (negative if on line of purples)
    - xy_wl: Intersection point with spectral locus [x, y]
    - xy_cwl: Complementary intersection point [x, y]
    Returns None if calculation fails.)";

// With the white at [0.3, 0.3], the stimulus at [0.4, 0.3] and the locus met at [0.5, 0.3], the
// purity is 0.1/0.2 = 0.5.
inline constexpr char excitation_purity[] = R"(Compute excitation purity for a color stimulus

Excitation purity Pe = distance(xy_n, xy) / distance(xy_n, xy_wl)
where xy_wl is the intersection with the spectral locus.

Args:
    xy: Color stimulus chromaticity [x, y]
    xy_n: White point (achromatic stimulus) chromaticity [x, y]
    observer: Observer integer value (1=CIE2, 2=CIE10)

Returns:
    Excitation purity value (0 to 1, may exceed 1 if outside locus),
    or None if calculation fails.)";

// A numeric array cannot hold None, so failures show as NaN and row i still belongs to point i.
// NaN is not equal to itself, so test with isnan rather than by comparison.
inline constexpr char dominant_wavelength_batch[] =
    R"(Batch computation of dominant wavelength, complementary wavelength, and excitation purity

Args:
    xy_batch: Array of color stimulus chromaticities [[x, y], ...]
    xy_n: White point (achromatic stimulus) chromaticity [x, y]
    observer: Observer integer value (1=CIE2, 2=CIE10)

Returns:
    2D array of shape (n, 3) containing [dominant_wl, complementary_wl, purity] for each point.
    NaN values indicate calculation failures.)";

// The result lies on the locus itself, where Duv is 0; a Duv found by xy_to_cct_duv is not an
// input here and would be lost in a round trip.
inline constexpr char cct_to_xy[] =
    R"(Get xy chromaticity coordinates for a point on the Planckian locus at the given CCT.

This is more accurate than polynomial approximations like Kang 2002.

Args:
    cct: Correlated Color Temperature in Kelvin

Returns:
    [x, y] chromaticity coordinates on the Planckian locus)";

// Takes x and y as two numbers, not as one [x, y] array like most functions here, so the result of
// cct_to_xy has to be unpacked first.
inline constexpr char xy_to_cct_duv[] =
    R"(Convert xy chromaticity to CCT and DUV using Robertson method.

This replaces both McCamy 1992 (for CCT) and Ohno 2013 (for DUV) with a single,
more accurate calculation.

Args:
    x: x chromaticity coordinate
    y: y chromaticity coordinate

Returns:
    Tuple of (cct, duv) if successful, None if the point is outside valid CCT range
    - cct: Correlated Color Temperature in Kelvin
    - duv: Distance from Planckian locus (signed))";

}  // namespace quarzen::python::doc
