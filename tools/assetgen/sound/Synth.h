#pragma once
// Tiny additive synthesis for the effects that sox cannot shape note by note: struck bars and
// bells with their own decay per note, frequency sweeps, and a crowd of clapping hands.

#include <cstdint>

#include "Wav.h"

namespace assetgen::sound {

enum class BarKind {
    kGlockenspiel,  // bright metal bar: sparkles, chimes
    kMarimba,       // soft wooden bar: snaps and knocks
};

// Makes sure the clip holds at least `seconds` of audio at its rate.
void extendTo(Clip& clip, double seconds);

void addBar(Clip& clip, BarKind kind, double startSeconds, double hz, double amplitude,
            double decaySeconds);
// A sine whose frequency glides exponentially from fromHz to toHz, with a soft envelope.
void addSweep(Clip& clip, double startSeconds, double lengthSeconds, double fromHz, double toHz,
              double amplitude);
// Applause: `hands` people clapping at their own pace, swelling in and dying away.
void addApplause(Clip& clip, double lengthSeconds, int hands, uint32_t seed);

double noteHz(int midiKey);

}  // namespace assetgen::sound
