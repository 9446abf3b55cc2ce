#pragma once

#include "lockscreen/FacePrints.h"

#include <random>

// Face prints for the engine's tests, made without a camera.
namespace FacePrintSamples {

// A valid print: every cell's histogram sums to 1, its shape drawn from the seed.
inline FacePrints::Print make(unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    FacePrints::Print p(FacePrints::kLength);
    for (int c = 0; c < FacePrints::kCells * FacePrints::kCells; ++c) {
        float sum = 0;
        for (int b = 0; b < FacePrints::kBins; ++b) sum += p[c * FacePrints::kBins + b] = u(gen);
        for (int b = 0; b < FacePrints::kBins; ++b) p[c * FacePrints::kBins + b] /= sum;
    }
    return p;
}

// Another face altogether: each cell's patterns all in one bin.
inline FacePrints::Print peaked() {
    FacePrints::Print p(FacePrints::kLength, 0.0f);
    for (int c = 0; c < FacePrints::kCells * FacePrints::kCells; ++c)
        p[c * FacePrints::kBins + c % FacePrints::kBins] = 1;
    return p;
}

} // namespace FacePrintSamples
