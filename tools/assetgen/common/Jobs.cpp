/*
 * Shares the indices out through one atomic counter, so a thread that finishes early simply takes
 * the next one; a failed task does not stop the others.
 */
#include "common/Jobs.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace assetgen {

void parallelFor(int jobs, size_t count, const std::function<void(size_t)>& task) {
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto worker = [&] {
        for (size_t i; (i = next.fetch_add(1)) < count;) {
            try {
                task(i);
            } catch (...) {
                std::lock_guard<std::mutex> lock(failureLock);
                // Under the lock, only the first failure to arrive is kept.
                if (!failure) failure = std::current_exception();
            }
        }
    };
    size_t threads = std::min<size_t>(static_cast<size_t>(std::max(1, jobs)), count);
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works as well: jobs = 4 adds three threads.
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (auto& thread : pool) thread.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace assetgen
