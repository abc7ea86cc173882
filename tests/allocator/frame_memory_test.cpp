// Built without the sanitizers, whose allocator would stand in for the one under test.
#include "engine/render/frame_memory.hpp"

#include <cstdlib>
#include <cstring>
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

}  // namespace
}  // namespace Engine
