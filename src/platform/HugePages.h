#pragma once
// Hints for the memory that start-up fills. The editor's start fills tens of
// megabytes of fresh memory, and the first touch of every small page is a
// fault that costs more than the filling. Only hints: where the allocator or
// the system works otherwise, nothing changes.
#include <cstddef>

// Asks the system to back the calling thread's own heap with huge pages.
void AdviseHugePagesForThreadHeap();

// Makes the main heap grow now (by the allocator's top pad, which the caller
// has set) and asks for huge pages for what it grew by.
void GrowMainHeapOnHugePages();
