#pragma once

#include "support/memory/containers.h"

// Equal elements carved from chunks, and recycled last in, first out. Memory goes back only with the whole pool.
struct OsPoolRec {
public:
    explicit OsPoolRec(uint32_t elementSize, int32_t perChunk = 0, int32_t maxElements = 0, int32_t initialCount = 0,
                       int32_t spareCount = 0);

    void* take();
    void* tryTake();  // null in place of raising
    void giveBack(void* element);

    OsPoolStatus status() const;

private:
    void addBlock(size_t elements);

    size_t stride_;
    OsPoolStatus figures_{};  // as callers count them: elements are 4-byte aligned, behind a 4-byte link
    int32_t chunkCount_ = 0;
    vern::Vector<vern::Block<std::byte[]>> blocks_;
    std::byte* unused_ = nullptr;
    std::byte* unusedEnd_ = nullptr;
    void* freeList_ = nullptr;
};
