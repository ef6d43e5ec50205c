// libFuzzer target for the reader: any input must give a graph or an error, never a crash, a hang
// or a large allocation. Accepted graphs are printed both ways and mapped onto records shaped like
// the game's; a record that maps must encode to bytes that decode back to the same bytes, and the
// quick decoding path must agree with the general one wherever it answers.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "nrbf/graph_text.h"
#include "nrbf/record_codec.h"

namespace {
constexpr std::string_view kLib = "FuzzLibrary";

struct Part {
  bool isFull = false;
  nrbf::List<std::int32_t> gearParts;
  std::int32_t ID = 0;
};
struct Board {
  std::int32_t SAVEVERSION = 1;
  std::optional<nrbf::List<Part>> PlacementReferences;
  std::int32_t firstMergeByLevel = 0;
};
struct Unlocks {
  std::int32_t SAVEVERSION = 1;
  std::optional<nrbf::List<bool>> multiplierUnlockers;
  std::optional<nrbf::List<bool>> placementPointUnlockers;
};
struct Remote {
  std::string _key, _data;
};
struct Container {
  nrbf::List<Remote> remoteObjects;
};
struct Text {
  std::string Value, ID;
};
struct Number {
  double Value = 0;
  std::string ID;
};
struct Core {};

constexpr auto DescribeRecord(nrbf::Tag<Part>) {
  return nrbf::Record<Part>("PlacementReferences", kLib, nrbf::Field("isFull", &Part::isFull),
                            nrbf::Field("gearParts", &Part::gearParts), nrbf::Field("ID", &Part::ID));
}
constexpr auto DescribeRecord(nrbf::Tag<Board>) {
  return nrbf::Record<Board>("MainSaveLoad", kLib, nrbf::Field("SAVEVERSION", &Board::SAVEVERSION),
                             nrbf::Field("PlacementReferences", &Board::PlacementReferences),
                             nrbf::Field("firstMergeByLevel", &Board::firstMergeByLevel));
}
constexpr auto DescribeRecord(nrbf::Tag<Unlocks>) {
  return nrbf::Record<Unlocks>("UnlockerSaveLoad", kLib, nrbf::Field("SAVEVERSION", &Unlocks::SAVEVERSION),
                               nrbf::Field("multiplierUnlockers", &Unlocks::multiplierUnlockers),
                               nrbf::Field("placementPointUnlockers", &Unlocks::placementPointUnlockers));
}
constexpr auto DescribeRecord(nrbf::Tag<Remote>) {
  return nrbf::Record<Remote>("Pellion.RemoteConfigObject", kLib, nrbf::EmptyDelegate("OnRemoteConfigsUpdatedEvent"),
                              nrbf::Field("_key", &Remote::_key), nrbf::Field("_data", &Remote::_data));
}
constexpr auto DescribeRecord(nrbf::Tag<Container>) {
  return nrbf::Record<Container>("Pellion.RemoteConfigContainer", kLib,
                                 nrbf::Field("remoteObjects", &Container::remoteObjects));
}
constexpr auto DescribeRecord(nrbf::Tag<Text>) {
  return nrbf::Record<Text>("Orvik.Cref.CrefSTRINGSaveReference", kLib, nrbf::Field("Value", &Text::Value),
                            nrbf::Field("ID", &Text::ID));
}
constexpr auto DescribeRecord(nrbf::Tag<Number>) {
  return nrbf::Record<Number>("Orvik.Cref.CrefDOUBLESaveReference", kLib, nrbf::Field("Value", &Number::Value),
                              nrbf::Field("ID", &Number::ID));
}
constexpr auto DescribeRecord(nrbf::Tag<Core>) { return nrbf::Record<Core>("SaveLoadSystem", kLib); }

// The quick path may answer only where the general path accepts, and must agree with it.
template <typename R>
void QuickAgrees(std::span<const std::uint8_t> bytes, const nrbf::Limits& limits, const nrbf::Result<nrbf::Graph>& g) {
  std::optional<R> quick = nrbf::detail::FastDecode<R>(bytes, limits);
  if (!quick) return;
  if (!g) std::abort();
  auto slow = nrbf::DecodeGraph<R>(g.Value(), limits);
  if (!slow || nrbf::Encode(*quick) != nrbf::Encode(slow.Value())) std::abort();
}

template <typename R>
void TryRecord(const nrbf::Graph& g) {
  auto r = nrbf::DecodeGraph<R>(g);
  if (!r) return;
  std::vector<std::uint8_t> once = nrbf::Encode(r.Value());
  auto again = nrbf::Decode<R>(once);
  if (!again || nrbf::Encode(again.Value()) != once) std::abort();  // the writer must write what the reader reads
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nrbf::Limits limits;
  limits.maxValues = 1u << 20;
  std::span<const std::uint8_t> bytes(data, size);
  auto g = nrbf::ReadGraph(bytes, limits);
  QuickAgrees<Board>(bytes, limits, g);
  QuickAgrees<Unlocks>(bytes, limits, g);
  QuickAgrees<Container>(bytes, limits, g);
  QuickAgrees<Text>(bytes, limits, g);
  QuickAgrees<Number>(bytes, limits, g);
  QuickAgrees<Core>(bytes, limits, g);
  if (!g) {
    if (g.GetError().Text().empty()) std::abort();
    return 0;
  }
  (void)nrbf::FormatTree(g.Value());
  (void)nrbf::FormatJson(g.Value());
  TryRecord<Board>(g.Value());
  TryRecord<Unlocks>(g.Value());
  TryRecord<Container>(g.Value());
  TryRecord<Text>(g.Value());
  TryRecord<Number>(g.Value());
  TryRecord<Core>(g.Value());
  return 0;
}
