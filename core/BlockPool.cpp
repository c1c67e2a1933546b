/*
 * Serves small blocks from free lists, one per 16-byte size class, and cuts new blocks from 64 KiB
 * chunks when the list is empty. Allocate and Free derive the class from the size alone, since a
 * block carries no header. All state is thread-local, so no lock is taken.
 */
#include "core/BlockPool.h"

namespace block_pool {
namespace {

constexpr size_t kGranule = 16;
constexpr size_t kLargest = 256;
constexpr size_t kChunk = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

// Each chunk begins with the one before it, so all stay reachable.
struct Chunk {
    Chunk* previous;
};

struct Lists {
    FreeBlock* free[kLargest / kGranule] = {};
    Chunk* chunks = nullptr;
    char* unused = nullptr; // the rest of the newest chunk
    size_t left = 0;
};

thread_local Lists lists;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

} // namespace

void* Allocate(size_t size)
{
    if (!kPooled || size == 0 || size > kLargest)
        return ::operator new(size);
    // Rounds up to the granule: sizes 1 to 16 give kind 0, 17 gives 1 and 256 gives 15, the last
    // list.
    size_t kind = (size - 1) / kGranule;
    if (FreeBlock* block = lists.free[kind]) {
        lists.free[kind] = block->next;
        return block;
    }
    size_t bytes = (kind + 1) * kGranule;
    if (lists.left < bytes) {
        auto* chunk = static_cast<Chunk*>(::operator new(kChunk));
        chunk->previous = lists.chunks;
        lists.chunks = chunk;
        // The chunk's link takes a whole granule, so blocks start at multiples of 16 from the
        // chunk's start.
        lists.unused = reinterpret_cast<char*>(chunk) + kGranule;
        lists.left = kChunk - kGranule;
    }
    void* block = lists.unused;
    lists.unused += bytes;
    lists.left -= bytes;
    return block;
}

void Free(void* block, size_t size) noexcept
{
    if (block == nullptr)
        return;
    // The same test as in Allocate, so a block returns to where it came from.
    if (!kPooled || size == 0 || size > kLargest) {
        ::operator delete(block);
        return;
    }
    auto* freed = static_cast<FreeBlock*>(block);
    size_t kind = (size - 1) / kGranule;
    freed->next = lists.free[kind];
    lists.free[kind] = freed;
}

} // namespace block_pool
