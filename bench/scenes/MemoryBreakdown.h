#pragma once
// What the process's resident memory is made of, read from /proc/self/smaps and the C
// library's allocator: the graphics driver's libraries, the other files mapped in, the heap and
// the anonymous mappings (where large buffers and llvmpipe's textures live), with the largest
// anonymous mappings and how much of the allocator's memory is free but kept.

#include <cstddef>
#include <vector>

#include <nlohmann/json.hpp>

namespace bench {

struct MemoryBreakdown {
    double residentMb = 0;
    double llvmMb = 0;                       // libLLVM (llvmpipe compiles its shaders with it)
    double driverMb = 0;                     // Mesa's driver (swrast_dri)
    double otherFilesMb = 0;                 // every other library, font and file mapped in
    double heapMb = 0;                       // the main allocator arena ([heap])
    double anonymousMb = 0;                  // the other anonymous mappings
    std::vector<double> largestAnonymousMb;  // the ten largest, resident part
    double allocatedMb = 0;                  // in use by malloc (arenas and mapped blocks)
    double arenaFreeMb = 0;                  // free inside the arenas, kept by the allocator
    double mappedBlocksMb = 0;               // large blocks malloc mapped on their own

    nlohmann::json toJson() const;
};

MemoryBreakdown readMemoryBreakdown();

}  // namespace bench
