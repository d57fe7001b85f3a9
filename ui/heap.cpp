#include "ui/heap.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <stdexcept>

namespace ui {

Heap::Heap(std::size_t capacity) : m_bytes(capacity), m_free_total(capacity) {
    if (capacity > 0) m_free.emplace(0, capacity);
}

HeapRef Heap::allocate(std::size_t size) {
    if (size == 0) size = 1;  // a real block, so the reference is not null
    for (auto it = m_free.begin(); it != m_free.end(); ++it) {
        if (it->second < size) continue;
        std::size_t offset = it->first;
        std::size_t rest = it->second - size;
        m_free.erase(it);
        if (rest > 0) m_free.emplace(offset + size, rest);
        m_free_total -= size;
        return static_cast<HeapRef>(offset + 1);
    }
    return kNullRef;
}

void Heap::release(HeapRef ref, std::size_t size) {
    if (ref == kNullRef) return;
    if (size == 0) size = 1;
    std::size_t offset = ref - 1;
    if (offset + size > m_bytes.size()) throw std::logic_error("heap release out of range");
    auto next = m_free.lower_bound(offset);
    if (next != m_free.end() && next->first < offset + size)
        throw std::logic_error("heap block released twice");
    if (next != m_free.begin()) {
        auto prev = std::prev(next);
        if (prev->first + prev->second > offset)
            throw std::logic_error("heap block released twice");
    }
    m_free_total += size;
    // Merge with the free neighbours on both sides.
    if (next != m_free.end() && next->first == offset + size) {
        size += next->second;
        next = m_free.erase(next);
    }
    if (next != m_free.begin()) {
        auto prev = std::prev(next);
        if (prev->first + prev->second == offset) {
            prev->second += size;
            return;
        }
    }
    m_free.emplace(offset, size);
}

std::size_t Heap::largest_free_block() const {
    std::size_t best = 0;
    for (const auto& [offset, size] : m_free) best = std::max(best, size);
    return best;
}

HeapRef STRINGTOHEAP(Heap& heap, const std::string& s) {
    std::size_t len = std::min<std::size_t>(s.size(), 255);
    std::size_t n = len + 1;
    if (heap.largest_free_block() < n) return kNullRef;
    HeapRef ref = heap.allocate(n);
    uint8_t* p = heap.data(ref);
    p[0] = static_cast<uint8_t>(len);
    std::memcpy(p + 1, s.data(), len);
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
