#pragma once
// ZeroedArray: an array of plain values that starts out all zero without
// being written. A large one comes from the system as fresh zero pages, so
// its memory is only touched where something is stored: the map tables read
// into one, or an image drawn into one, cost no clearing pass beforehand.
#include <cstdlib>
#include <memory>
#include <type_traits>

struct FreeDeleter {
    void operator()(void* memory) const { std::free(memory); }
};

template <class T>
using ZeroedArray = std::unique_ptr<T[], FreeDeleter>;

// Null when the memory cannot be had.
template <class T>
ZeroedArray<T> MakeZeroedArray(size_t count) {
    static_assert(std::is_trivially_copyable_v<T> && std::is_standard_layout_v<T>,
                  "all-zero bytes must be a valid value");
    return ZeroedArray<T>(static_cast<T*>(std::calloc(count > 0 ? count : 1, sizeof(T))));
}
