#pragma once
// Deterministic randomness for the world generator: a seeded random source and
// gradient noise that repeats exactly once around the world from east to west.
#include <cstdint>

// splitmix64: small, fast and the same on every host.
class CRandom {
public:
    explicit CRandom(uint64_t seed) : state_(seed) {}
    uint64_t Next();
    // Uniform in [0, 1).
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Uniform(double low, double high) { return low + (high - low) * Uniform(); }
    // Uniform in [0, n); n > 0.
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }

private:
    uint64_t state_;
};

uint64_t MixHash(uint64_t value);

// Gradient noise with `cellsAcross` lattice cells around the world, so that
// x and x + world width give the same value. Values lie roughly in -1 to 1.
class CPeriodicNoise {
public:
    CPeriodicNoise() = default;
    CPeriodicNoise(uint64_t seed, int cellsAcross);
    double At(double x, double y) const;
    int CellsAcross() const { return cellsAcross_; }

private:
    double Gradient(int64_t ix, int64_t iy, double dx, double dy) const;
    uint64_t seed_ = 0;
    int cellsAcross_ = 1;
    double cellSize_ = 1;
};

// Sum of octaves, each with twice the cells and `gain` times the amplitude of
// the one before. Normalised so that the amplitudes add up to 1.
class CFractalNoise {
public:
    CFractalNoise() = default;
    CFractalNoise(uint64_t seed, int baseCells, int octaves, double gain = 0.5);
    double At(double x, double y) const;

private:
    static constexpr int kMaxOctaves = 10;
    CPeriodicNoise octaves_[kMaxOctaves];
    double amplitudes_[kMaxOctaves] = {};
    int count_ = 0;
};
