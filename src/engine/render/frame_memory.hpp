#pragma once

namespace Engine {

/// Has the allocator keep the memory that a frame freed for the next one, rather than hand it back to the system and
/// fault it in again. A software graphics driver allocates its frame's working memory, ten megabytes and more on a
/// busy screen, in small blocks that it frees once the frame is drawn. Up to 32 MB is kept free; beyond that, what is
/// freed goes back to the system. False where the allocator is not one that this knows.
bool KeepMemoryBetweenFrames();

}  // namespace Engine
