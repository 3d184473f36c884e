#pragma once
// Splits [0, count) into contiguous chunks and runs them on a few threads. The
// work of each index must not depend on the others, so the result is the same
// for every thread count.
#include <algorithm>
#include <thread>
#include <vector>

template <class Work>
void ParallelFor(int count, int threads, Work&& work) {
    threads = std::max(1, std::min(threads, count));
    if (threads == 1) {
        work(0, count);
        return;
    }
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        int begin = static_cast<int>(static_cast<long long>(count) * t / threads);
        int end = static_cast<int>(static_cast<long long>(count) * (t + 1) / threads);
        pool.emplace_back([&work, begin, end] { work(begin, end); });
    }
    for (std::thread& thread : pool) thread.join();
}
