#include "platform/HugePages.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__) && defined(__GLIBC__)
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr uintptr_t kHugePage = uintptr_t{2} << 20;

void AdviseHugePages(uintptr_t from, uintptr_t to) {
    from = (from + kHugePage - 1) & ~(kHugePage - 1);
    to &= ~(kHugePage - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

}  // namespace

void AdviseHugePagesForThreadHeap() {
    // The allocator keeps a thread's heap in a region aligned to the largest
    // size such a heap takes. Should the probe come from elsewhere, the advice
    // only changes how some other memory of the program is backed.
    constexpr uintptr_t kHeapRegion = uintptr_t{64} << 20;
    void* probe = std::malloc(1);
    if (!probe) return;
    const uintptr_t region = reinterpret_cast<uintptr_t>(probe) & ~(kHeapRegion - 1);
    AdviseHugePages(region, region + kHeapRegion);
    std::free(probe);
}

void GrowMainHeapOnHugePages() {
    const auto before = reinterpret_cast<uintptr_t>(sbrk(0));
    // A block larger than what the heap holds free makes it grow; the
    // volatile keeps the compiler from leaving the block out.
    void* volatile block = std::malloc(size_t{1} << 20);
    const auto after = reinterpret_cast<uintptr_t>(sbrk(0));
    if (after > before) AdviseHugePages(before, after);
    std::free(block);
}
#else
void AdviseHugePagesForThreadHeap() {}
void GrowMainHeapOnHugePages() {}
#endif
