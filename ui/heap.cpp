#include "ui/heap.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>
#include <stdexcept>

namespace ui {

Heap::Heap(std::size_t capacity)
    : m_bytes(static_cast<uint8_t*>(std::calloc(capacity > 0 ? capacity : 1, 1))),
      m_capacity(capacity),
      m_free_total(capacity) {
    if (!m_bytes) throw std::bad_alloc();
}

HeapRef Heap::allocate(std::size_t size) {
    if (size == 0) size = 1;  // a real block, so the reference is not null
    // First fit among the pieces freed below the top, lowest address first
    // (not even looked at when none can be large enough)...
    std::size_t largest = 0;
    for (auto it = size <= m_hole_bound ? m_free.begin() : m_free.end(); it != m_free.end(); ++it) {
        if (it->second < size) {
            largest = std::max(largest, it->second);
            continue;
        }
        std::size_t offset = it->first;
        std::size_t rest = it->second - size;
        auto next = std::next(it);
        if (rest > 0) {
            // The piece left over keeps the node: no allocation of the map's own.
            auto node = m_free.extract(it);
            node.key() = offset + size;
            node.mapped() = rest;
            m_free.insert(next, std::move(node));
        } else {
            m_free.erase(it);
        }
        m_free_total -= size;
        return static_cast<HeapRef>(offset + 1);
    }
    // A full look found the true largest piece.
    if (size <= m_hole_bound) m_hole_bound = largest;
    // ...then the untouched space above the highest block, which a load of
    // many lines takes one block after another at no cost.
    if (capacity() - m_top < size) return kNullRef;
    HeapRef ref = static_cast<HeapRef>(m_top + 1);
    m_top += size;
    m_free_total -= size;
    return ref;
}

void Heap::release(HeapRef ref, std::size_t size) {
    if (ref == kNullRef) return;
    if (size == 0) size = 1;
    std::size_t offset = ref - 1;
    if (offset + size > m_top) throw std::logic_error("heap release out of range");
    auto next = m_free.lower_bound(offset);
    if (next != m_free.end() && next->first < offset + size)
        throw std::logic_error("heap block released twice");
    auto prev = next != m_free.begin() ? std::prev(next) : m_free.end();
    if (prev != m_free.end() && prev->first + prev->second > offset)
        throw std::logic_error("heap block released twice");
    m_free_total += size;
    // Merge with the free neighbours on both sides.
    std::size_t start = offset, end = offset + size;
    if (next != m_free.end() && next->first == end) {
        end += next->second;
        next = m_free.erase(next);
    }
    bool joins_prev = prev != m_free.end() && prev->first + prev->second == start;
    if (end == m_top) {
        // A piece that reaches the top goes back to the untouched space.
        if (joins_prev) {
            start = prev->first;
            m_free.erase(prev);
        }
        m_top = start;
        return;
    }
    if (joins_prev) {
        prev->second = end - prev->first;
        m_hole_bound = std::max(m_hole_bound, prev->second);
        return;
    }
    m_free.emplace_hint(next, start, end - start);
    m_hole_bound = std::max(m_hole_bound, end - start);
}

std::size_t Heap::largest_free_block() const {
    std::size_t best = capacity() - m_top;
    for (const auto& [offset, size] : m_free) best = std::max(best, size);
    return best;
}

HeapRef STRINGTOHEAP(Heap& heap, const std::string& s) {
    return STRINGTOHEAP(heap, std::string_view(), s);
}

namespace {

// A plain call of the library's copy: for a length the compiler can see is
// at most 255 it would inline a string instruction, slower for such sizes.
[[gnu::noinline]] void copy_bytes(uint8_t* to, const char* from, std::size_t n) {
    std::memcpy(to, from, n);
}

}  // namespace

HeapRef STRINGTOHEAP(Heap& heap, std::string_view a, std::string_view b) {
    std::size_t first = std::min<std::size_t>(a.size(), 255);
    std::size_t second = std::min<std::size_t>(b.size(), 255 - first);
    // allocate() finds no piece exactly when the largest free block is too small.
    HeapRef ref = heap.allocate(first + second + 1);
    if (ref == kNullRef) return kNullRef;
    uint8_t* p = heap.data(ref);
    p[0] = static_cast<uint8_t>(first + second);
    if (first) copy_bytes(p + 1, a.data(), first);
    if (second) copy_bytes(p + 1 + first, b.data(), second);
    return ref;
}

std::string STRINGFROMHEAP(const Heap& heap, HeapRef ref) {
    if (ref == kNullRef) return {};
    const uint8_t* p = heap.data(ref);
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

void DISPOSESTRING(Heap& heap, HeapRef ref) {
    if (ref == kNullRef) return;
    heap.release(ref, static_cast<std::size_t>(heap.data(ref)[0]) + 1);
}

}  // namespace ui
