// The program's one heap of fixed size. Blocks are exact in size, freed
// blocks are reused (first fit, lowest address) and merged with free
// neighbours, so "free memory" and "largest free block" mean what a DOS-era
// heap meant: the loaders stop on the first, STRINGTOHEAP tests the second.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// A reference into the heap; 0 is the null reference.
using HeapRef = uint32_t;
constexpr HeapRef kNullRef = 0;

class Heap {
  public:
    static constexpr std::size_t kDefaultSize = 4u * 1024u * 1024u;

    explicit Heap(std::size_t capacity = kDefaultSize);

    // A block of exactly size bytes, or null when no free piece is that large.
    HeapRef allocate(std::size_t size);
    // Gives a block back; size must be the size it was allocated with.
    void release(HeapRef ref, std::size_t size);

    std::size_t free_memory() const { return m_free_total; }
    std::size_t largest_free_block() const;
    std::size_t capacity() const { return m_capacity; }

    uint8_t* data(HeapRef ref) { return m_bytes.get() + (ref - 1); }
    const uint8_t* data(HeapRef ref) const { return m_bytes.get() + (ref - 1); }

  private:
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    // Zeroed memory from the system, whose pages are only made when first
    // touched: a large heap costs nothing until it is used.
    std::unique_ptr<uint8_t[], Free> m_bytes;
    std::size_t m_capacity;
    // Pieces freed below the top: offset -> size, never touching each other
    // or the top.
    std::map<std::size_t, std::size_t> m_free;
    std::size_t m_top = 0;  // start of the untouched space above every block
    // No piece in m_free is larger: a block above it is not looked for there.
    std::size_t m_hole_bound = 0;
    std::size_t m_free_total;
};

// Heap strings: a length byte and the characters, in a block of length + 1.
HeapRef STRINGTOHEAP(Heap& heap, const std::string& s);
// The heap string of a followed by b, cut to 255, made without a joined copy.
HeapRef STRINGTOHEAP(Heap& heap, std::string_view a, std::string_view b);
std::string STRINGFROMHEAP(const Heap& heap, HeapRef ref);
void DISPOSESTRING(Heap& heap, HeapRef ref);

}  // namespace ui
