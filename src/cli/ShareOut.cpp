#include "ShareOut.h"

#include <algorithm>
#include <numeric>

std::vector<std::vector<int>> ShareOut(const std::vector<qint64>& weights, int workers)
{
    const int count = static_cast<int>(weights.size());
    const int shares = std::max(0, std::min(workers, count));
    std::vector<std::vector<int>> out(static_cast<size_t>(shares));
    if (shares == 0)
        return out;
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
        [&](int a, int b) { return weights[static_cast<size_t>(a)] > weights[static_cast<size_t>(b)]; });
    std::vector<qint64> load(static_cast<size_t>(shares), 0);
    for (int item : order) {
        const auto lightest = std::min_element(load.begin(), load.end()) - load.begin();
        load[static_cast<size_t>(lightest)] += std::max<qint64>(weights[static_cast<size_t>(item)], 1);
        out[static_cast<size_t>(lightest)].push_back(item);
    }
    for (auto& share : out)
        std::sort(share.begin(), share.end());
    return out;
}
