// Lumivex from C: the reflectance of glass under a quarter wave of magnesium fluoride.
//
//   cc examples/quarter_wave.c -Isrc -Lbuild/host/src/Lumivex -lLumivex
#include <stdio.h>

#include "Lumivex/Lumivex.h"

enum { n_wavelengths = 7, n_layers = 1 };

int main(void) {
  const double thicknesses[n_layers] = {550 / (4 * 1.38)};
  const LumivexComplex air = {1, 0};
  double wavelengths[n_wavelengths];
  LumivexComplex fluoride[n_wavelengths], glass[n_wavelengths];
  for (int w = 0; w < n_wavelengths; ++w) {
    wavelengths[w] = 400 + 50 * w;
    fluoride[w] = (LumivexComplex){1.38, 0};
    glass[w] = (LumivexComplex){1.52, 0};
  }

  // At normal incidence alpha is 0, and every admittance equals the index.
  const double alpha = 0;
  const LumivexComplex* ri[n_layers] = {fluoride};

  LumivexComplex t[n_wavelengths], bt[n_wavelengths], tau[n_wavelengths], btau[n_wavelengths];
  LumivexComplex* props[] = {t, bt, tau, btau};
  if (update_koraprops_real_n_simd(n_wavelengths, n_layers, wavelengths, thicknesses, ri, ri, &air,
                                   glass, alpha, props, false) != 0) {
    return 1;
  }

  for (int w = 0; w < n_wavelengths; ++w) {
    const double reflectance = tau[w].re * tau[w].re + tau[w].im * tau[w].im;
    printf("%.0f nm   R = %.3f %%\n", wavelengths[w], 100 * reflectance);
  }
  return 0;
}
