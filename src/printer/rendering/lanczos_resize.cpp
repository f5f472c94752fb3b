/*
 * Resamples an RGBA image in two separable passes that share one tap builder. taps_for gives each
 * output sample a window of source samples and Lanczos3 weights that sum to one. The first pass
 * blends whole source rows into a float buffer that keeps the source width and the target height.
 * The second pass blends columns of that buffer into the target and rounds back to bytes. All four
 * channels, alpha included, are filtered alike.
 */
#include "printer/rendering/lanczos_resize.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::printer {

namespace {

// The kernel is zero at three or more samples from the centre.
constexpr float support = 3.0f;

float sinc(float x) {
    if (x == 0.0f) return 1.0f;
    const float a = x * std::numbers::pi_v<float>;
    return std::sin(a) / a;
}

// This is the windowed sinc, sinc(x)·sinc(x/3), inside the support and 0 outside it.
float lanczos3(float x) { return std::fabs(x) < support ? sinc(x) * sinc(x / support) : 0.0f; }

// Normalised weights of the source samples that feed one output sample.
struct Taps {
    std::uint32_t first;
    std::vector<float> weights;
};

// Shrinking 600 to 300 gives ratio 2, stretch 2 and reach 6. Output 0 is centred at 1.0, so its
// window of floor(-5) to ceil(7) is clamped to samples 0..6. Each weight is taken at (i − 0.5)/2.
std::vector<Taps> taps_for(std::uint32_t source_size, std::uint32_t target_size) {
    const float ratio = static_cast<float>(source_size) / static_cast<float>(target_size);
    const float stretch = std::max(ratio, 1.0f);  // widen the kernel when shrinking
    const float reach = support * stretch;
    std::vector<Taps> all(target_size);
    for (std::uint32_t out = 0; out < target_size; ++out) {
        // Sample i covers [i, i+1), so its centre is i + 0.5, and the weight argument is that
        // centre's distance from the output centre.
        const float centre = (static_cast<float>(out) + 0.5f) * ratio;
        const auto last_index = static_cast<std::int64_t>(source_size) - 1;
        const std::int64_t left = std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor(centre - reach)), 0, last_index);
        // Each output keeps at least one tap, even where the window falls wholly outside the
        // source.
        const std::int64_t right = std::clamp<std::int64_t>(static_cast<std::int64_t>(std::ceil(centre + reach)), left + 1,
                                                            static_cast<std::int64_t>(source_size));
        Taps& taps = all[out];
        taps.first = static_cast<std::uint32_t>(left);
        float sum = 0.0f;
        for (std::int64_t i = left; i < right; ++i) {
            const float w = lanczos3((static_cast<float>(i) - (centre - 0.5f)) / stretch);
            taps.weights.push_back(w);
            sum += w;
        }
        // When the weights sum to zero they are left unscaled rather than divided by zero.
        if (sum != 0.0f) {
            for (float& w : taps.weights) w /= sum;
        }
    }
    return all;
}

}  // namespace

RgbaImage resize_lanczos3(const RgbaImage& source, std::uint32_t width, std::uint32_t height) {
    RgbaImage target{width, height, {}};
    // A zero size on either side gives a target with no pixel data.
    if (width == 0 || height == 0 || source.width == 0 || source.height == 0) return target;

    // Rows first, into floats; then columns, rounded back to bytes.
    const std::vector<Taps> vertical = taps_for(source.height, height);
    const std::size_t source_row = std::size_t{source.width} * 4;
    // The intermediate stays in floats so that the kernel's negative lobes, which can go below 0
    // or above 255, are not clipped between passes.
    std::vector<float> between(source_row * height, 0.0f);
    for (std::uint32_t y = 0; y < height; ++y) {
        float* out = &between[y * source_row];
        const Taps& taps = vertical[y];
        for (std::size_t k = 0; k < taps.weights.size(); ++k) {
            // taps_for clamps `first + k` within the source height, so every row read exists.
            const std::uint8_t* in = &source.rgba[(taps.first + k) * source_row];
            const float w = taps.weights[k];
            for (std::size_t i = 0; i < source_row; ++i) out[i] += w * static_cast<float>(in[i]);
        }
    }

    const std::vector<Taps> horizontal = taps_for(source.width, width);
    target.rgba.resize(std::size_t{width} * height * 4);
    for (std::uint32_t y = 0; y < height; ++y) {
        const float* in = &between[y * source_row];
        std::uint8_t* out = &target.rgba[std::size_t{y} * width * 4];
        for (std::uint32_t x = 0; x < width; ++x) {
            const Taps& taps = horizontal[x];
            float channel[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < taps.weights.size(); ++k) {
                const float* pixel = &in[(taps.first + k) * 4];
                for (int c = 0; c < 4; ++c) channel[c] += taps.weights[k] * pixel[c];
            }
            for (int c = 0; c < 4; ++c) {
                // Overshoot from the negative lobes is clamped to 0..255 before rounding to
                // nearest.
                out[x * 4 + c] = static_cast<std::uint8_t>(std::lround(std::clamp(channel[c], 0.0f, 255.0f)));
            }
        }
    }
    return target;
}

}  // namespace velmora::printer
