#pragma once
// Order statistics of frame times.

#include <algorithm>
#include <vector>

namespace bench {

struct Spread {
    double median = 0, p99 = 0, max = 0;
    size_t count = 0;
};

inline Spread spreadOf(std::vector<double> values) {
    Spread spread;
    spread.count = values.size();
    if (values.empty()) return spread;
    std::sort(values.begin(), values.end());
    spread.median = values[values.size() / 2];
    spread.p99 = values[std::min(values.size() - 1, size_t(double(values.size()) * 0.99))];
    spread.max = values.back();
    return spread;
}

}  // namespace bench
