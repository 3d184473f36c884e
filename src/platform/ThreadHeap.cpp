#include "platform/ThreadHeap.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__) && defined(__GLIBC__)
#include <sys/mman.h>

void AdviseHugePagesForThreadHeap() {
    // The allocator keeps a thread's heap in a region aligned to the largest
    // size such a heap takes. Should the probe come from elsewhere, the advice
    // only changes how some other memory of the program is backed.
    constexpr uintptr_t kHeapRegion = uintptr_t{64} << 20;
    void* probe = std::malloc(1);
    if (!probe) return;
    const uintptr_t region = reinterpret_cast<uintptr_t>(probe) & ~(kHeapRegion - 1);
    madvise(reinterpret_cast<void*>(region), kHeapRegion, MADV_HUGEPAGE);
    std::free(probe);
}
#else
void AdviseHugePagesForThreadHeap() {}
#endif
