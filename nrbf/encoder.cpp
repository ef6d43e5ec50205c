/*
 * Writes an object graph as a .NET binary-format (NRBF) stream. Run schedules the root, then works
 * through a queue: each object's writer may schedule further objects, which receive their ids at
 * once and their bodies later. Bytes go through a raw cursor into a scratch buffer and reach the
 * caller's vector only at the end. Shared objects, libraries and strings are remembered by id, so
 * repeats become references.
 */
#include "nrbf/encoder.h"

#include <algorithm>

namespace nrbf {
namespace {
constexpr std::size_t kFewStrings = 16;
// The thread's scratch is kept between calls up to these sizes.
constexpr std::size_t kKeptBytes = 1 << 20;
constexpr std::size_t kKeptQueue = 1 << 16;
thread_local bool tScratchBusy = false;
}  // namespace

// One encoder per thread borrows the kept scratch; a second one created while the first is alive
// falls back to its own, so the two never overwrite each other.
Encoder::Scratch& Encoder::Kept() {
  thread_local Scratch scratch;
  if (tScratchBusy) return own_;
  tScratchBusy = ownsScratch_ = true;
  return scratch;
}

Encoder::Encoder(std::vector<std::uint8_t>& out)
    : out_(out),
      scratch_(Kept()),
      buf_(scratch_.bytes),
      queue_(scratch_.queue),
      classes_(scratch_.classes),
      shared_(scratch_.shared),
      libraries_(scratch_.libraries),
      strings_(scratch_.strings) {
  // The bytes and the queue are not cleared: their size is room to write in, and the cursor and
  // queue count tell how much is in use.
  classes_.clear();
  shared_.clear();
  libraries_.clear();
  strings_.clear();
}

Encoder::~Encoder() {
  if (!ownsScratch_) return;
  // Frees unusually large scratch so that one huge graph does not hold its memory for the life of
  // the thread.
  if (buf_.size() > kKeptBytes) {
    buf_.clear();
    buf_.shrink_to_fit();
  }
  if (queue_.size() > kKeptQueue) {
    queue_.clear();
    queue_.shrink_to_fit();
  }
  tScratchBusy = false;
}

void Encoder::Run(WriteFn writeRoot, const void* root) {
  at_ = buf_.data();
  // The limit sits kSlack bytes before the real end; a buffer too small for that starts with no
  // room at all.
  end_ = buf_.size() > kSlack ? buf_.data() + buf_.size() - kSlack : at_;
  queueData_ = queue_.data();
  queueSize_ = queue_.size();
  std::int32_t rootId = Schedule(writeRoot, root);
  Put(std::uint8_t{0}, rootId, std::int32_t{-1}, std::int32_t{1}, std::int32_t{0});
  for (std::size_t head = 0; head < queued_; ++head) {
    Pending p = queueData_[head];  // the queue may grow while p is written
    p.fn(*this, p.object, p.id);
  }
  U8(11);
  // Appends, so bytes already in the output stay in front of the stream.
  out_.insert(out_.end(), buf_.data(), at_);
}

void Encoder::Grow(std::size_t n) {
  const auto used = static_cast<std::size_t>(at_ - buf_.data());
  // Doubling may not be enough for one large write: with 4096 bytes, 4000 of them used, a request
  // for 10000 needs at least 14000. The resize can move the buffer, so both pointers are set again
  // from the saved offset.
  buf_.resize(std::max({buf_.size() * 2, used + n + kSlack, std::size_t{4096}}));
  at_ = buf_.data() + used;
  end_ = buf_.data() + buf_.size() - kSlack;
}

void Encoder::GrowQueue() {
  queue_.resize(std::max<std::size_t>(queue_.size() * 2, 256));
  queueData_ = queue_.data();
  queueSize_ = queue_.size();
}

// Identity is the key's address, not the object's content: two equal objects at different
// addresses are written twice.
std::int32_t Encoder::ScheduleShared(const void* key, WriteFn fn, const void* object) {
  for (const auto& [k, id] : shared_)
    if (k == key) return Again(id);
  std::int32_t id = Schedule(fn, object);
  shared_.emplace_back(key, id);
  return id;
}

std::int32_t Encoder::NewLibrary(std::string_view name) {
  std::int32_t id = NewId();
  libraries_.emplace_back(name, id);
  U8(12);
  I32(id);
  String(name);
  return id;
}

void Encoder::String(std::string_view s) {
  // Room for the longest prefix; the cursor then moves back to the prefix's real end.
  std::uint8_t* p = Take(5 + s.size());
  auto n = static_cast<std::uint32_t>(s.size());
  // Seven bits per byte, lowest first, with the high bit meaning more follow: 300 becomes 0xAC
  // 0x02.
  while (n >= 0x80) {
    *p++ = static_cast<std::uint8_t>(n | 0x80);
    n >>= 7;
  }
  *p++ = static_cast<std::uint8_t>(n);
  Copy(p, reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
  at_ = p + s.size();
}

void Encoder::StringValue(std::string_view s) {
  std::int32_t seen = 0;
  // Up to 16 distinct strings are searched in a plain list; the 17th moves them all into the map,
  // and a map that is not empty marks the switch. An id of 0 stands for not found.
  if (manyStrings_.empty()) {
    for (const auto& [text, id] : strings_) {
      if (text == s) {
        seen = id;
        break;
      }
    }
  } else if (auto it = manyStrings_.find(s); it != manyStrings_.end()) {
    seen = it->second;
  }
  if (seen) {
    Reference(Again(seen));
    return;
  }
  std::int32_t id = NewId();
  if (!manyStrings_.empty()) {
    manyStrings_.emplace(s, id);
  } else if (strings_.size() < kFewStrings) {
    strings_.emplace_back(s, id);
  } else {
    manyStrings_.insert(strings_.begin(), strings_.end());
    manyStrings_.emplace(s, id);
  }
  U8(6);
  I32(id);
  String(s);
}

// A run of 255 nulls takes two bytes; from 256 on the count no longer fits in one byte and takes
// four.
void Encoder::NullRun(std::uint32_t count) {
  if (count == 0) return;
  if (count == 1) {
    Null();
  } else if (count < 256) {
    U8(13);
    U8(static_cast<std::uint8_t>(count));
  } else {
    U8(14);
    I32(static_cast<std::int32_t>(count));
  }
}

}  // namespace nrbf
