#pragma once
// How the process hands memory back to the system.

namespace engine {

// Picture buffers (a decoded picture, a texture's storage) are megabytes each and live for one
// scene. By default the C library keeps raising the size from which it maps such buffers
// directly, after which freed ones stay in the process; a fixed threshold returns each to the
// system as soon as it is freed, so memory follows what the running scene holds. Call once,
// first thing in main.
void returnLargeBuffersToSystem();

}  // namespace engine
