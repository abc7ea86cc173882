// Built without the sanitizers, whose allocator would stand in for the one under test.
#include "engine/render/frame_memory.hpp"

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <malloc.h>

namespace Engine {
namespace {

constexpr std::size_t DriverBlock = 65552;
constexpr int BlocksInAFrame = 160;

/// Keeps the compiler from leaving out a block that nothing reads.
void* Kept(void* block) {
    asm volatile("" : : "r"(block) : "memory");
    return block;
}

/// What a software driver does with a busy frame's working memory: small blocks, written, freed once it is drawn.
void DrawAFrame(int count = BlocksInAFrame) {
    std::vector<void*> blocks;
    for (int i = 0; i < count; ++i) {
        blocks.push_back(Kept(std::malloc(DriverBlock)));
        std::memset(blocks.back(), 1, DriverBlock);
    }
    for (void* block : blocks) std::free(block);
}

TEST(FrameMemory, WhatAFrameFreedIsKeptForTheNextWithinABound) {
    ASSERT_TRUE(KeepMemoryBetweenFrames());
    DrawAFrame();
    const std::size_t heap = mallinfo2().arena;
    EXPECT_GE(mallinfo2().fordblks, BlocksInAFrame * DriverBlock);
    DrawAFrame();
    EXPECT_EQ(mallinfo2().arena, heap);

    // Beyond the bound, what is freed goes back to the system.
    DrawAFrame(BlocksInAFrame * 4);
    EXPECT_LT(mallinfo2().fordblks, BlocksInAFrame * DriverBlock);
}

TEST(FrameMemory, ADriverBufferComesFromTheKeptHeapAndOnlyALargerBlockIsMappedOnItsOwn) {
    ASSERT_TRUE(KeepMemoryBetweenFrames());
    struct Case {
        std::size_t Size;
        int Mapped;
    };
    // A thread of its own starts on an empty heap, so the first of each block has to come from the system: a driver's
    // buffer of 1 MB grows the heap and is kept there, a block beyond the bound is mapped and handed back when freed.
    std::thread([] {
        for (const Case& block : {Case{1 << 20, 0}, Case{8 << 20, 1}}) {
            SCOPED_TRACE(block.Size);
            for (int frame = 0; frame < 2; ++frame) {
                void* buffer = Kept(std::malloc(block.Size));
                std::memset(buffer, 1, block.Size);
                EXPECT_EQ(mallinfo2().hblks, block.Mapped);
                std::free(buffer);
            }
            EXPECT_EQ(mallinfo2().hblks, 0);
        }
    }).join();
}

}  // namespace
}  // namespace Engine
