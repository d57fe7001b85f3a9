/*
 * Checks the fixed-size heap through its two measures, total free bytes and largest free block,
 * and the strings stored in it. Callers pass the size back on release, while strings carry a
 * length byte from which their size is known.
 */
#include "ui/heap.h"

#include <gtest/gtest.h>

using namespace ui;

TEST(Heap, MeasuresFollowAllocationsAndMerges) {
    Heap heap(100);
    EXPECT_EQ(heap.free_memory(), 100u);
    EXPECT_EQ(heap.largest_free_block(), 100u);
    HeapRef a = heap.allocate(30), b = heap.allocate(30), c = heap.allocate(30);
    ASSERT_NE(a, kNullRef);
    ASSERT_NE(c, kNullRef);
    EXPECT_EQ(heap.free_memory(), 10u);
    EXPECT_EQ(heap.allocate(11), kNullRef);
    heap.release(a, 30);
    heap.release(c, 30);
    // Free pieces that do not touch count in free memory but not as one block.
    EXPECT_EQ(heap.free_memory(), 70u);
    // The 30 bytes of c join the 10 never used behind it; those of a stay apart while b lies
    // between.
    EXPECT_EQ(heap.largest_free_block(), 40u);
    heap.release(b, 30);
    EXPECT_EQ(heap.largest_free_block(), 100u);
    // First fit from the bottom reuses the freed space.
    EXPECT_EQ(heap.allocate(5), a);
}

TEST(Heap, DoubleReleaseIsCaught) {
    Heap heap(64);
    HeapRef a = heap.allocate(8);
    heap.release(a, 8);
    // The size matches the allocation, so only the repetition can cause the throw.
    EXPECT_THROW(heap.release(a, 8), std::logic_error);
}

TEST(HeapString, RoundTripAndNoRoom) {
    Heap heap(20);
    HeapRef r = STRINGTOHEAP(heap, "hello");
    EXPECT_EQ(STRINGFROMHEAP(heap, r), "hello");
    EXPECT_EQ(heap.free_memory(), 14u);
    EXPECT_EQ(STRINGTOHEAP(heap, std::string(14, 'x')), kNullRef);  // needs 15
    EXPECT_EQ(heap.free_memory(), 14u);
    EXPECT_EQ(STRINGFROMHEAP(heap, kNullRef), "");
    DISPOSESTRING(heap, r);
    DISPOSESTRING(heap, kNullRef);
    EXPECT_EQ(heap.free_memory(), 20u);
    // Even an empty string takes its length byte, which keeps it distinct from the null reference.
    HeapRef e = STRINGTOHEAP(heap, "");
    EXPECT_NE(e, kNullRef);
    EXPECT_EQ(heap.free_memory(), 19u);
}

TEST(HeapString, LongerThanALengthByteHoldsIsCutTo255) {
    Heap heap(1000);
    HeapRef r = STRINGTOHEAP(heap, std::string(300, 'y'));
    EXPECT_EQ(STRINGFROMHEAP(heap, r), std::string(255, 'y'));
    EXPECT_EQ(heap.free_memory(), 1000u - 256u);
    DISPOSESTRING(heap, r);
    EXPECT_EQ(heap.largest_free_block(), 1000u);
}
