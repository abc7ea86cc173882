#include "engine/render/frame_memory.hpp"

#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Engine {
namespace {

/// Free memory at the top of the heap is handed back only beyond this.
constexpr int KeptFreeMemory = 32 << 20;
/// From this size, a block that the free heap cannot hold is mapped on its own and unmapped when freed: above the
/// driver's buffers of 1 MB.
constexpr int MappedOnItsOwn = 4 << 20;

}  // namespace

bool KeepMemoryBetweenFrames() {
#if defined(__GLIBC__)
    // Set both: setting either one stops glibc from raising them itself as blocks are freed.
    return mallopt(M_MMAP_THRESHOLD, MappedOnItsOwn) == 1 && mallopt(M_TRIM_THRESHOLD, KeptFreeMemory) == 1;
#else
    return false;
#endif
}

}  // namespace Engine
