// Claimed counts must not size allocations before the data backs them. This file replaces the
// global allocation functions of the test program to record the largest single request.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "nrbf/reader.h"
#include "nrbf/record_codec.h"
#include "nrbf/test_support.h"

namespace {
std::atomic<std::size_t> gLargest{0};
std::atomic<bool> gTracking{false};

void* Allocate(std::size_t n) {
  if (gTracking.load(std::memory_order_relaxed)) {
    std::size_t seen = gLargest.load(std::memory_order_relaxed);
    while (n > seen && !gLargest.compare_exchange_weak(seen, n)) {
    }
  }
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace nrbf {
namespace {
using testing::Bytes;

struct Leaves {
  List<testing::Leaf> items;
};
constexpr auto DescribeRecord(Tag<Leaves>) {
  return Record<Leaves>("Test.Leaves", testing::kTestLibrary, Field("items", &Leaves::items));
}

// Test.Leaves whose list claims size elements in an array of length slots, given as element bytes.
Bytes ClaimedList(std::int32_t size, std::int32_t slots, const Bytes& elements) {
  const std::string list = "System.Collections.Generic.List`1[[Test.Leaf, " + std::string(testing::kTestLibrary) + "]]";
  Bytes b = Bytes()
                .Header()
                .Library(2, testing::kTestLibrary)
                .Class(1, "Test.Leaves", {testing::M("items", 3, 0, list)})
                .Ref(3);
  b.Class(3, list, {testing::Cls("_items", "Test.Leaf[]", 2), testing::Prim("_size", 8), testing::Prim("_version", 8)},
          0)
      .Ref(4)
      .I32(size)
      .I32(size);
  b.U8(7).I32(4).U8(0).I32(1).I32(slots).U8(4).Text("Test.Leaf").I32(2);
  b.b.insert(b.b.end(), elements.b.begin(), elements.b.end());
  return b.End();
}

std::size_t LargestAllocationWhileDecoding(const Bytes& b) {
  gLargest = 0;
  gTracking = true;
  Result<Leaves> r = Decode<Leaves>(b.b);
  gTracking = false;
  EXPECT_FALSE(r.Ok());
  return gLargest.load();
}

std::size_t LargestAllocationWhileReading(const Bytes& b) {
  gLargest = 0;
  gTracking = true;
  Result<Graph> g = ReadGraph(b.b);
  gTracking = false;
  EXPECT_FALSE(g.Ok());
  return gLargest.load();
}

TEST(ReaderAllocationTest, HugeClaimedCountsFailFastAndAllocateLittle) {
  constexpr std::size_t kLittle = 256 * 1024;
  constexpr std::int32_t kHuge = 0x7FFFFFFF;
  // Arrays claiming 2^31-1 elements, and the largest length the platform allows.
  EXPECT_LT(LargestAllocationWhileReading(Bytes().Header().U8(15).I32(1).I32(kHuge).U8(8).I32(1).End()), kLittle);
  EXPECT_LT(LargestAllocationWhileReading(Bytes().Header().U8(15).I32(1).I32(kMaxArrayLength).U8(8).I32(1).End()),
            kLittle);
  EXPECT_LT(LargestAllocationWhileReading(Bytes().Header().U8(15).I32(1).I32(kMaxArrayLength).U8(5).Text("1").End()),
            kLittle);
  EXPECT_LT(LargestAllocationWhileReading(Bytes().Header().U8(17).I32(1).I32(kMaxArrayLength).Null().End()), kLittle);
  EXPECT_LT(LargestAllocationWhileReading(Bytes().Header().U8(7).I32(1).U8(0).I32(1).I32(kHuge).U8(2).End()), kLittle);
  // An array that fits the value cap but whose elements are not in the file.
  EXPECT_LT(LargestAllocationWhileReading(Bytes().Header().U8(16).I32(1).I32(4'000'000).Null().End()), kLittle);
  // Huge member counts and string lengths.
  EXPECT_LT(LargestAllocationWhileReading(Bytes().Header().Library().U8(5).I32(1).Text("C").I32(4096).End()), kLittle);
  EXPECT_LT(LargestAllocationWhileReading(Bytes().Header().U8(6).I32(1).Raw({0xFF, 0xFF, 0x3F}).End()), kLittle);
}

TEST(ReaderAllocationTest, ListsClaimingHugeSizesAllocateLittle) {
  constexpr std::size_t kLittle = 256 * 1024;
  constexpr std::int32_t kMillions = 3'000'000;
  // Cut off after the array record, on both decoding paths.
  EXPECT_LT(LargestAllocationWhileDecoding(ClaimedList(kMillions, kMillions, Bytes())), kLittle);
  // A five-byte null run standing for millions of slots.
  EXPECT_LT(LargestAllocationWhileDecoding(ClaimedList(kMillions, kMillions, Bytes().U8(14).I32(kMillions))), kLittle);
  EXPECT_LT(LargestAllocationWhileDecoding(ClaimedList(0, kMillions, Bytes().U8(14).I32(kMillions))), kLittle);
  // Within the null-run budget, a pre-sized list with many spare slots still reads.
  Bytes spare = ClaimedList(0, 50'000, Bytes().U8(14).I32(50'000));
  Result<Leaves> ok = Decode<Leaves>(spare.b);
  ASSERT_TRUE(ok.Ok()) << ok.GetError().Text();
  EXPECT_EQ(ok->items.Capacity(), 50'000);
}

}  // namespace
}  // namespace nrbf
