#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace assetgen::sound {

namespace {

constexpr double kTwoPi = 6.283185307179586;

struct Partial {
    double ratio;
    double level;
};

// Partials of struck bars: the glockenspiel's are those of a free bar, the marimba's of a
// bar tuned so that its second mode sits two octaves up.
const Partial kGlockenspiel[] = {{1.0, 1.0}, {2.76, 0.28}, {5.40, 0.09}, {8.93, 0.03}};
const Partial kMarimba[] = {{1.0, 1.0}, {3.93, 0.18}, {9.7, 0.04}};

}  // namespace

double noteHz(int midiKey) {
    return 440.0 * std::pow(2.0, (midiKey - 69) / 12.0);
}

void extendTo(Clip& clip, double seconds) {
    const size_t wanted = size_t(std::ceil(seconds * clip.rate));
    if (clip.samples.size() < wanted) clip.samples.resize(wanted, 0.0f);
}

void addBar(Clip& clip, BarKind kind, double startSeconds, double hz, double amplitude,
            double decaySeconds) {
    const double length = decaySeconds * 7.0;  // down by about 60 dB
    extendTo(clip, startSeconds + length);
    const size_t first = size_t(startSeconds * clip.rate);
    const size_t count = size_t(length * clip.rate);
    const Partial* partials = kind == BarKind::kGlockenspiel ? kGlockenspiel : kMarimba;
    const size_t partialCount = kind == BarKind::kGlockenspiel ? 4 : 3;
    const double nyquist = clip.rate * 0.45;
    for (size_t p = 0; p < partialCount; ++p) {
        const double f = hz * partials[p].ratio;
        if (f > nyquist) continue;
        // Higher modes ring shorter, as on a real bar.
        const double decay = decaySeconds / std::pow(partials[p].ratio, 0.8);
        for (size_t i = 0; i < count; ++i) {
            const double t = double(i) / clip.rate;
            const double attack = std::min(1.0, t / 0.0015);
            const double envelope = attack * std::exp(-t / decay);
            clip.samples[first + i] +=
                float(amplitude * partials[p].level * envelope * std::sin(kTwoPi * f * t));
        }
    }
}

void addSweep(Clip& clip, double startSeconds, double lengthSeconds, double fromHz, double toHz,
              double amplitude) {
    extendTo(clip, startSeconds + lengthSeconds);
    const size_t first = size_t(startSeconds * clip.rate);
    const size_t count = size_t(lengthSeconds * clip.rate);
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
        const double u = double(i) / double(count);
        const double f = fromHz * std::pow(toHz / fromHz, u);
        phase += kTwoPi * f / clip.rate;
        const double envelope = std::sin(3.141592653589793 * u);  // smooth rise and fall
        clip.samples[first + i] += float(amplitude * envelope * std::sin(phase));
    }
}

void addApplause(Clip& clip, double lengthSeconds, int hands, uint32_t seed) {
    extendTo(clip, lengthSeconds + 0.1);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int h = 0; h < hands; ++h) {
        // Each person has a pace, a loudness and a hand colour (how bright the clap is).
        const double pace = 3.5 + 2.5 * unit(random);
        const double loudness = 0.4 + 0.6 * unit(random);
        const double brightness = 0.15 + 0.6 * unit(random);
        const double joinAt = 0.25 * unit(random);
        const double stopAt = lengthSeconds * (0.55 + 0.4 * unit(random));
        for (double t = joinAt; t < stopAt; t += (1.0 + 0.25 * (unit(random) - 0.5)) / pace) {
            const double swell = std::min(1.0, t / 0.3) * std::min(1.0, (stopAt - t) / 0.6 + 0.3);
            const size_t first = size_t(t * clip.rate);
            const size_t count = size_t(0.03 * clip.rate);
            const double decay = 0.004 + 0.006 * unit(random);
            double low = 0, lowPrevious = 0, high = 0;
            for (size_t i = 0; i < count && first + i < clip.samples.size(); ++i) {
                const double noise = 2.0 * unit(random) - 1.0;
                // One-pole low-pass for the body of the clap, then a high-pass to keep it crisp.
                low += brightness * (noise - low);
                high = 0.92 * (high + low - lowPrevious);
                lowPrevious = low;
                const double envelope = std::exp(-double(i) / clip.rate / decay);
                clip.samples[first + i] += float(0.25 * loudness * swell * envelope * high);
            }
        }
    }
}

}  // namespace assetgen::sound
