/*
 * Produces repeatable random numbers and smooth noise that closes on itself around the world. A
 * point is scaled to lattice cells, the four corners of its cell each give a hashed gradient, and
 * their contributions are blended; the fractal version adds several such layers. Evaluating noise
 * changes no state, so the order of the points does not matter, while the random source advances
 * with each draw.
 */
#include "Noise.h"

#include <cmath>

#include "map/MapGeometry.h"

uint64_t CRandom::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Each step can be undone, so different inputs give different results; 0 stays 0.
uint64_t MixHash(uint64_t value) {
    value ^= value >> 33;
    value *= 0xFF51AFD7ED558CCDull;
    value ^= value >> 33;
    value *= 0xC4CEB9FE1A85EC53ull;
    value ^= value >> 33;
    return value;
}

CPeriodicNoise::CPeriodicNoise(uint64_t seed, int cellsAcross)
    : seed_(MixHash(seed)), cellsAcross_(cellsAcross),
      cellSize_(static_cast<double>(kWorldWidth) / cellsAcross) {}

double CPeriodicNoise::Gradient(int64_t ix, int64_t iy, double dx, double dy) const {
    // The remainder keeps the sign in C++, so negative columns are lifted back into range. With 8
    // cells, column -1 becomes 7 and column 8 becomes 0, which makes the east and west edges share
    // gradients.
    int64_t wrapped = ix % cellsAcross_;
    if (wrapped < 0) wrapped += cellsAcross_;
    uint64_t h = MixHash(seed_ ^ (static_cast<uint64_t>(wrapped) * 0x9E3779B97F4A7C15ull) ^
                         (static_cast<uint64_t>(iy) * 0xD1B54A32D192ED03ull));
    // Sixteen evenly spread unit gradients.
    static const double kDirections[16][2] = {
        {1, 0}, {0.92388, 0.38268}, {0.70711, 0.70711}, {0.38268, 0.92388},
        {0, 1}, {-0.38268, 0.92388}, {-0.70711, 0.70711}, {-0.92388, 0.38268},
        {-1, 0}, {-0.92388, -0.38268}, {-0.70711, -0.70711}, {-0.38268, -0.92388},
        {0, -1}, {0.38268, -0.92388}, {0.70711, -0.70711}, {0.92388, -0.38268}};
    const double* g = kDirections[h & 15];
    return g[0] * dx + g[1] * dy;
}

double CPeriodicNoise::At(double x, double y) const {
    double u = x / cellSize_;
    double v = y / cellSize_;
    double fu = std::floor(u);
    double fv = std::floor(v);
    int64_t ix = static_cast<int64_t>(fu);
    int64_t iy = static_cast<int64_t>(fv);
    double dx = u - fu;
    double dy = v - fv;
    // The curve is flat at 0 and 1, so neighbouring cells meet without a visible crease.
    auto fade = [](double t) { return t * t * t * (t * (t * 6 - 15) + 10); };
    double sx = fade(dx);
    double sy = fade(dy);
    double n00 = Gradient(ix, iy, dx, dy);
    double n10 = Gradient(ix + 1, iy, dx - 1, dy);
    double n01 = Gradient(ix, iy + 1, dx, dy - 1);
    double n11 = Gradient(ix + 1, iy + 1, dx - 1, dy - 1);
    double top = n00 + sx * (n10 - n00);
    double bottom = n01 + sx * (n11 - n01);
    // Gradient noise of unit gradients stays within about +-0.71; scale to +-1.
    return 1.41 * (top + sy * (bottom - top));
}

CFractalNoise::CFractalNoise(uint64_t seed, int baseCells, int octaves, double gain) {
    count_ = octaves < kMaxOctaves ? octaves : kMaxOctaves;
    double amplitude = 1;
    double total = 0;
    for (int i = 0; i < count_; ++i) {
        octaves_[i] = CPeriodicNoise(seed + 1000003ull * (i + 1), baseCells << i);
        amplitudes_[i] = amplitude;
        // With three octaves and a gain of 0.5 the total is 1.75, and the weights become about
        // 0.57, 0.29 and 0.14.
        total += amplitude;
        amplitude *= gain;
    }
    for (int i = 0; i < count_; ++i) amplitudes_[i] /= total;
}

double CFractalNoise::At(double x, double y) const {
    double sum = 0;
    for (int i = 0; i < count_; ++i) sum += amplitudes_[i] * octaves_[i].At(x, y);
    return sum;
}
