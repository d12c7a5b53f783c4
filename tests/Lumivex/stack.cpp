// A coating to test with, and what it does according to slow formulas that the library never uses.
#include "stack.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr Complex i{0, 1};

/// A layer at one wavelength.
struct Film {
  Complex eta;
  Complex phase;
};

// `alpha` is the part of the index along the layers and `q` the part across them. An absorbing
// layer has a negative imaginary index, which makes the phase's imaginary part negative too, so
// that exp(-i * phase) decays with thickness.
std::vector<Film> films_at(const Stack& stack, int w) {
  std::vector<Film> films;
  for (const Layer& layer : stack.layers) {
    const Complex q = std::sqrt(layer.ri[w] * layer.ri[w] - stack.alpha * stack.alpha);
    const double k0 = 2 * std::numbers::pi / stack.wavelengths[w];
    films.push_back({layer.eff_n[w], k0 * layer.thickness * q});
  }
  return films;
}

struct Response {
  Complex t;
  Complex r;
};

/// Rouard's method: the films, listed from the exit medium, are folded one by one into an
/// interface.
Response fold(Complex entrance, std::vector<Film> films, Complex exit) {
  // The entrance medium joins as a last film of phase 0. Its turn adds the front interface and no
  // delay.
  films.push_back({entrance, 0});
  // Before the first interface, all light passes and none returns.
  Response behind{1, 0};
  for (const Film& film : films) {
    const Complex r = (film.eta - exit) / (film.eta + exit);
    // The sum of the geometric series of echoes between this interface and everything behind it.
    const Complex echoes = 1.0 / (1.0 + r * behind.r);
    const Complex delay = std::exp(-i * film.phase);
    // Transmitted light crosses the film once and reflected light twice, hence one `delay` against
    // two. For a bare interface from 1 to 1.5, r = -0.5 / 2.5 = -0.2 and t = 1 + r = 0.8.
    behind = {(1.0 + r) * behind.t * echoes * delay, (r + behind.r) * echoes * delay * delay};
    // Seen from the next film, this one is the medium behind the interface.
    exit = film.eta;
  }
  return behind;
}

/// Lays four values per wavelength out as four planes.
template <class Function>
Row in_planes(int n_wavelengths, Function values_at) {
  Row planes(4 * n_wavelengths);
  for (int w = 0; w < n_wavelengths; ++w) {
    const std::array<Complex, 4> values = values_at(w);
    // With 10 wavelengths, the value of plane 2 at wavelength 3 goes to 2 * 10 + 3 = 23.
    for (int k = 0; k < 4; ++k) planes[k * n_wavelengths + w] = values[k];
  }
  return planes;
}

}  // namespace

Matrix operator*(const Matrix& a, const Matrix& b) {
  return {a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3],  //
          a[2] * b[0] + a[3] * b[2], a[2] * b[1] + a[3] * b[3]};
}

Stack::Stack(int wavelength_count, int layer_count, double extinction) {
  for (int w = 0; w < wavelength_count; ++w) {
    // Runs from 400 to just below 1000: three wavelengths are 400, 600 and 800. The list must be
    // complete before the layers are made, because `make_layer` reads it.
    wavelengths.push_back(400 + 600.0 * w / wavelength_count);
    eff_ns.emplace_back(1.5 + 40 / wavelengths.back(), -0.05);
  }
  for (int j = 0; j < layer_count; ++j) {
    // The divisor cycles through 1, 2 and 3, so layer 0 has the full extinction.
    const Complex ri{1.85 + 0.45 * std::cos(2.7 * j), -extinction / (1 + j % 3)};
    layers.push_back(make_layer(110 + 90 * std::sin(1.3 * j), ri));
  }
}

Layer Stack::make_layer(double thickness, Complex ri) const {
  Layer layer{thickness, {}, {}};
  for (const double wavelength : wavelengths) {
    // The factor is 1 at wavelength 700, where 35 / 700 = 0.05, and falls towards longer
    // wavelengths.
    const Complex n = ri * (0.95 + 35 / wavelength);
    layer.ri.push_back(n);
    // The effective index for P light: n divided by the cosine of the angle in the layer.
    layer.eff_n.push_back(n * n / std::sqrt(n * n - alpha * alpha));
  }
  return layer;
}

Stack Stack::slice(int first, int last) const {
  Stack part = *this;
  // The wavelengths and both outer media stay. If first equals last, the media touch directly.
  part.layers.assign(layers.begin() + first, layers.begin() + last);
  return part;
}

std::vector<double> Stack::thicknesses() const {
  std::vector<double> result;
  for (const Layer& layer : layers) result.push_back(layer.thickness);
  return result;
}

// The pointers lead into this stack's own rows and go stale when its layers are changed or
// destroyed.
std::vector<const Complex*> Stack::pointers(Row Layer::*quantity) const {
  std::vector<const Complex*> result;
  for (const Layer& layer : layers) result.push_back((layer.*quantity).data());
  return result;
}

Row Stack::table(Row Layer::*quantity) const {
  Row result;
  for (const Layer& layer : layers) append(result, layer.*quantity);
  return result;
}

Row Stack::matrix_block() const {
  return in_planes(n_wavelengths(), [this](int w) {
    Matrix product{1, 0, 0, 1};
    for (const auto& [eta, phase] : films_at(*this, w)) {
      const Complex c = std::cos(phase), s = std::sin(phase);
      // Each further layer multiplies from the left, so layer 0 is the rightmost factor. Without
      // layers the identity remains.
      product = Matrix{c, i * s / eta, i * s * eta, c} * product;
    }
    return product;
  });
}

Row Stack::amplitudes() const {
  return in_planes(n_wavelengths(), [this](int w) {
    std::vector<Film> films = films_at(*this, w);
    const Response front = fold(eff_na, films, eff_ns[w]);
    // Layer 0 lies next to the `eff_ns` medium, which is the order `fold` wants for light from the
    // other side. For light coming from `eff_ns`, the list has to be turned round.
    std::reverse(films.begin(), films.end());
    const Response back = fold(eff_ns[w], films, eff_na);
    return std::array{front.t, back.t, front.r, back.r};
  });
}

Row plane(const Row& planes, int index, int length) {
  return {planes.begin() + index * length, planes.begin() + (index + 1) * length};
}

void append(Row& to, const Row& more) { to.insert(to.end(), more.begin(), more.end()); }

Row thickness_derivative(const Stack& stack, Row (Stack::*quantity)() const, int layer) {
  return central_difference([&](double step) {
    Stack changed = stack;
    // A layer of thickness 0 becomes negative in the lower step. The formulas here accept that, so
    // the slope at 0 is still a central one.
    changed.layers[layer].thickness += step;
    return (changed.*quantity)();
  });
}
