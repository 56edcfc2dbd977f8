#pragma once
// Order statistics of frame times, and the trend of a cost over a long play.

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

// The straight line through points (least squares): y = intercept + slope · x. With fewer
// than two distinct x, a flat line through their mean.
struct Line {
    double intercept = 0, slope = 0;
    double at(double x) const { return intercept + slope * x; }
};

inline Line lineThrough(const std::vector<double>& x, const std::vector<double>& y) {
    size_t n = std::min(x.size(), y.size());
    if (n == 0) return {};
    double mx = 0, my = 0;
    for (size_t i = 0; i < n; ++i) {
        mx += x[i];
        my += y[i];
    }
    mx /= double(n);
    my /= double(n);
    double sxy = 0, sxx = 0;
    for (size_t i = 0; i < n; ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
    }
    double slope = sxx > 0 ? sxy / sxx : 0;
    return {my - slope * mx, slope};
}

}  // namespace bench
