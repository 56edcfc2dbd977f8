/*
 * Sorts the process's resident memory into categories by the path of each mapping in smaps. Each
 * mapping goes into exactly one category, so the categories add up to the resident total. The
 * malloc figures come from the allocator itself and describe memory already counted in those
 * categories, so they must not be added to them.
 */
#include "bench/scenes/MemoryBreakdown.h"

#include <malloc.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace bench {

namespace {

constexpr double kMb = 1024.0;  // smaps counts kilobytes

double inMb(size_t bytes) {
    return double(bytes) / (1 << 20);
}

struct Mapping {
    std::string path;  // empty for anonymous memory
    double rssKb = 0;
};

// One entry a mapping; smaps lists the mapping's range line, then its "Key: value kB" lines.
std::vector<Mapping> readMappings() {
    std::vector<Mapping> mappings;
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    while (std::getline(smaps, line)) {
        if (line.empty()) continue;
        // A range line has its dash before the first colon, which is in the device field. The hex
        // digit test alone would not do: a key such as "Anonymous:" starts with one too, but has
        // no dash.
        bool isRange =
            std::isxdigit(static_cast<unsigned char>(line[0])) && line.find(':') > line.find('-');
        if (isRange) {
            std::istringstream fields(line);
            std::string range, perms, offset, device, inode, path;
            fields >> range >> perms >> offset >> device >> inode;
            // Reads the rest of the line so that a path with spaces stays whole; for an anonymous
            // mapping nothing is left and the path stays empty.
            std::getline(fields >> std::ws, path);
            mappings.push_back({path, 0});
        } else if (!mappings.empty() && line.rfind("Rss:", 0) == 0) {
            // Belongs to the range line read last. atof skips the padding and stops at the unit.
            mappings.back().rssKb = std::atof(line.c_str() + 4);
        }
    }
    return mappings;
}

}  // namespace

MemoryBreakdown readMemoryBreakdown() {
    MemoryBreakdown m;
    std::vector<double> anonymous;
    for (const Mapping& mapping : readMappings()) {
        double mb = mapping.rssKb / kMb;
        m.residentMb += mb;
        const std::string& path = mapping.path;
        if (path.empty()) {
            m.anonymousMb += mb;
            anonymous.push_back(mb);
        } else if (path == "[heap]") {
            m.heapMb += mb;
        } else if (path.find("libLLVM") != std::string::npos) {
            m.llvmMb += mb;
        } else if (path.find("_dri.so") != std::string::npos) {
            m.driverMb += mb;
        } else {
            m.otherFilesMb += mb;  // the main stack and vdso too: they are small
        }
    }
    // Sorting through reverse iterators puts the largest first.
    std::sort(anonymous.rbegin(), anonymous.rend());
    // The min matters: resizing a shorter list to 10 would pad it with zeros.
    anonymous.resize(std::min<size_t>(anonymous.size(), 10));
    m.largestAnonymousMb = anonymous;
#if defined(__GLIBC__)
    struct mallinfo2 info = mallinfo2();
    // uordblks leaves out the blocks malloc mapped on their own, so they are added here;
    // mappedBlocksMb is therefore a part of allocatedMb.
    m.allocatedMb = inMb(info.uordblks + info.hblkhd);
    m.arenaFreeMb = inMb(info.fordblks);
    m.mappedBlocksMb = inMb(info.hblkhd);
#endif
    return m;
}

nlohmann::json MemoryBreakdown::toJson() const {
    // Rounds to a tenth by adding a half and truncating, which suits only values that are not
    // negative: 12.36 becomes 124.1, then 124, then 12.4.
    auto round = [](double mb) { return double(int(mb * 10 + 0.5)) / 10; };
    std::vector<double> largest;
    for (double mb : largestAnonymousMb)
        largest.push_back(round(mb));
    return {{"resident_mb", round(residentMb)},
            {"libllvm_mb", round(llvmMb)},
            {"mesa_driver_mb", round(driverMb)},
            {"other_files_mb", round(otherFilesMb)},
            {"heap_mb", round(heapMb)},
            {"anonymous_mb", round(anonymousMb)},
            {"largest_anonymous_mb", largest},
            {"malloc_in_use_mb", round(allocatedMb)},
            {"malloc_free_kept_mb", round(arenaFreeMb)},
            {"malloc_mapped_blocks_mb", round(mappedBlocksMb)}};
}

}  // namespace bench
