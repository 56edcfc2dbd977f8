#pragma once
// How the process hands memory back to the system.

namespace engine {

// Picture buffers (a decoded picture, a texture's storage) are megabytes each and live for one
// scene. By default the C library keeps raising the size from which it maps such buffers
// directly, after which freed ones stay in the process; a fixed threshold returns each to the
// system as soon as it is freed, so memory follows what the running scene holds. It also
// keeps the number of allocation arenas small. Call once, first thing in main.
void returnLargeBuffersToSystem();

// Hands the free pages inside the allocator's heaps back to the system (a scene that has left
// frees many buffers the allocator would otherwise keep, between blocks still in use).
void releaseFreeMemory();

}  // namespace engine
