/*
 * Packs the consent fields into a row of bits and reads them back, six bits to a character. The
 * encoder and the decoder each spell out the order and widths of the fields as a run of Put or Get
 * calls, so a change in one needs the same change in the other. The decoder checks the characters,
 * then the length, then the version, before it fills a field.
 */
#include "services/tc_string.h"

#include <vector>

namespace Quorvel {
namespace {

constexpr int kVersion = 2;
// The widths from the version through publisherCC: 6 + 36 + 36 + 12 + 12 + 6 + 12 + 12 + 6 + 1 + 1
// + 12 + 24 + 24 + 1 + 12. It takes 36 characters (216 bits) to hold them; 35 give only 210.
constexpr int kCoreBitsBeforeVendors = 213;
constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

class BitWriter {
 public:
  // Highest bit first; the value must fit in `bits`, since higher bits are not written.
  void Put(std::uint64_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) bits_.push_back((value >> i) & 1u);
  }
  void Letters(std::string_view two) {
    // Capitals count from A = 0, so 'E' is 4 and goes out as 000100.
    for (char c : two) Put(static_cast<std::uint64_t>(c - 'A') & 63u, 6);
  }
  std::string Base64Url() const {
    std::string out;
    for (std::size_t i = 0; i < bits_.size(); i += 6) {
      int v = 0;
      // Bits missing from the last group count as zeros: the encoder's 259 bits make 43 full
      // characters and one holding a single bit.
      for (std::size_t j = 0; j < 6; ++j) v = (v << 1) | (i + j < bits_.size() ? bits_[i + j] : 0);
      out += kAlphabet[v];
    }
    return out;
  }

 private:
  std::vector<int> bits_;
};

class BitReader {
 public:
  explicit BitReader(std::vector<int> bits) : bits_(std::move(bits)) {}
  std::size_t Size() const { return bits_.size(); }
  std::uint64_t Get(int bits) {
    std::uint64_t v = 0;
    for (int i = 0; i < bits; ++i) v = (v << 1) | static_cast<std::uint64_t>(at_ < bits_.size() ? bits_[at_++] : 0);
    return v;
  }
  std::string Letters() {
    std::string s;
    for (int i = 0; i < 2; ++i) s += static_cast<char>('A' + Get(6));
    return s;
  }

 private:
  std::vector<int> bits_;
  std::size_t at_ = 0;
};

}  // namespace

std::string EncodeTcString(const TcCore& c) {
  BitWriter w;
  w.Put(kVersion, 6);
  w.Put(static_cast<std::uint64_t>(c.created), 36);
  w.Put(static_cast<std::uint64_t>(c.lastUpdated), 36);
  w.Put(c.cmpId, 12);
  w.Put(c.cmpVersion, 12);
  w.Put(c.consentScreen, 6);
  w.Letters(c.consentLanguage);
  w.Put(c.vendorListVersion, 12);
  w.Put(c.tcfPolicyVersion, 6);
  w.Put(c.isServiceSpecific, 1);
  w.Put(0, 1);   // no non-standard texts
  w.Put(0, 12);  // no special features
  // Index 0 goes first, so purpose 1 is the leftmost bit.
  for (int p = 0; p < 24; ++p) w.Put(c.purposesConsent[p], 1);
  w.Put(0, 24);  // no legitimate interest claimed
  w.Put(0, 1);   // purpose one treatment
  w.Letters(c.publisherCC);
  w.Put(0, 16);  // vendor consents: none (bit field of 0 vendors)
  w.Put(0, 1);
  w.Put(0, 16);  // vendor legitimate interests: none
  w.Put(0, 1);
  w.Put(0, 12);  // no publisher restrictions
  return w.Base64Url();
}

engine::Result<TcCore> DecodeTcString(std::string_view text) {
  const std::string_view core = text.substr(0, text.find('.'));
  if (core.empty()) return engine::Fail("the TC string is empty");
  std::vector<int> bits;
  bits.reserve(core.size() * 6);
  for (char ch : core) {
    const char* at = nullptr;
    for (const char* p = kAlphabet; *p; ++p)
      if (*p == ch) at = p;
    if (!at) return engine::Fail("the TC string holds a character outside base64url");
    const int v = static_cast<int>(at - kAlphabet);
    for (int i = 5; i >= 0; --i) bits.push_back((v >> i) & 1);
  }
  // The reads below take exactly this many bits, so past this check none runs off the end.
  if (bits.size() < kCoreBitsBeforeVendors) return engine::Fail("the TC string's core segment is too short");
  BitReader r(std::move(bits));
  if (r.Get(6) != kVersion) return engine::Fail("the TC string is not of version 2");
  TcCore c;
  c.created = static_cast<std::int64_t>(r.Get(36));
  c.lastUpdated = static_cast<std::int64_t>(r.Get(36));
  c.cmpId = static_cast<int>(r.Get(12));
  c.cmpVersion = static_cast<int>(r.Get(12));
  c.consentScreen = static_cast<int>(r.Get(6));
  c.consentLanguage = r.Letters();
  c.vendorListVersion = static_cast<int>(r.Get(12));
  c.tcfPolicyVersion = static_cast<int>(r.Get(6));
  c.isServiceSpecific = r.Get(1) != 0;
  // Skips the non-standard texts flag and the special features.
  r.Get(1 + 12);
  for (int p = 0; p < 24; ++p) c.purposesConsent[p] = r.Get(1) != 0;
  r.Get(24 + 1);
  c.publisherCC = r.Letters();
  return c;
}

}  // namespace Quorvel
