#pragma once
// A small pool: runs count independent tasks on up to jobs threads.

#include <cstddef>
#include <functional>

namespace assetgen {

// Runs task(i) for i in [0, count); the first exception is rethrown after all threads end.
void parallelFor(int jobs, size_t count, const std::function<void(size_t)>& task);

}  // namespace assetgen
