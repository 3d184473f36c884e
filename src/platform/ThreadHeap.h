#pragma once
// A hint for the memory of the calling thread's own allocations.

// Asks the system to back the calling thread's heap with huge pages where it
// can. The threads that read the map tables and the scenario at start fill
// megabytes of fresh memory, and the first touch of every small page is a
// fault that costs more than the filling. Only a hint: where the allocator or
// the system works otherwise, nothing changes.
void AdviseHugePagesForThreadHeap();
