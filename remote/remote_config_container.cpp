/*
 * Finds, fills, saves and loads the cached remote texts. SetRemoteData goes through the same
 * lookup as GetObject, so filling an unseen key appends it. Load tries the strict decoder first;
 * only when that fails on an unexpected null are the bytes read again through the object graph. A
 * file that neither reading accepts is set aside, and the caller gets an empty container.
 */
#include "remote/remote_config_container.h"

#include <optional>

#include "core/save_file.h"
#include "nrbf/reader.h"

namespace Pellion {
namespace {

// Must match the class name in RemoteConfigObject's DescribeRecord, or the second reading would
// refuse every list that is not null.
constexpr std::string_view kObjectClass = "Pellion.RemoteConfigObject";

// The member's value, or nothing when the class lacks it.
std::optional<nrbf::Value> Member(const nrbf::Graph& g, const nrbf::Object& o, std::string_view name) {
  const int i = g.ClassOf(o).FindMember(name);
  if (i < 0) return std::nullopt;
  return g.Members(o)[static_cast<std::size_t>(i)];
}

// A string member; null reads as "". False when it holds anything else.
bool TextMember(const nrbf::Graph& g, const nrbf::Object& o, std::string_view name, std::string& out) {
  std::optional<nrbf::Value> v = Member(g, o, name);
  if (!v) return false;
  if (v->IsNull()) {
    out.clear();
    return true;
  }
  const nrbf::Object* s = g.Target(*v);
  if (!s || s->kind != nrbf::ObjectKind::String) return false;
  out = std::string(g.Text(*s));
  return true;
}

// The strict codec refuses a null list and null entries; a cache holding them is still ours, so
// read it again from the graph with only those two allowances.
std::optional<RemoteConfigContainer> ReadWithNulls(const engine::Bytes& bytes) {
  nrbf::Result<nrbf::Graph> read = nrbf::ReadGraph(bytes);
  if (!read) return std::nullopt;
  const nrbf::Graph& g = read.Value();
  const nrbf::Object* root = g.Root();
  if (!root || root->kind != nrbf::ObjectKind::Class ||
      g.ClassOf(*root).name != nrbf::ClassNameOf<RemoteConfigContainer>())
    return std::nullopt;
  std::optional<nrbf::Value> list = Member(g, *root, "remoteObjects");
  if (!list) return std::nullopt;
  RemoteConfigContainer out;
  if (list->IsNull()) return out;
  const nrbf::Object* l = g.Target(*list);
  if (!l || l->kind != nrbf::ObjectKind::Class) return std::nullopt;
  // A stored list is a backing array plus a count. The array may be longer than the count, so only
  // its first _size slots are entries.
  std::optional<nrbf::Value> items = Member(g, *l, "_items"), size = Member(g, *l, "_size");
  if (!items || !size || !size->IsPrimitive()) return std::nullopt;
  const nrbf::Object* array = g.Target(*items);
  if (!array || array->kind != nrbf::ObjectKind::Array || g.ElementClassName(*array) != kObjectClass)
    return std::nullopt;
  // Keeps the loop inside the array and its cast from wrapping: with an array of 4, counts 0 to 4
  // pass while -1 and 5 are refused.
  if (size->AsInt() < 0 || size->AsInt() > array->length) return std::nullopt;
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(size->AsInt()); ++i) {
    const nrbf::Value e = g.Element(*array, i);
    if (e.IsNull()) continue;
    const nrbf::Object* o = g.Target(e);
    if (!o || o->kind != nrbf::ObjectKind::Class || g.ClassOf(*o).name != kObjectClass) return std::nullopt;
    // An event that holds anything refuses the whole file, as does a wrong type in an entry, so a
    // half-read container is never returned.
    std::optional<nrbf::Value> event = Member(g, *o, "OnRemoteConfigsUpdatedEvent");
    if (!event || !event->IsNull()) return std::nullopt;
    RemoteConfigObject object;
    if (!TextMember(g, *o, "_key", object._key) || !TextMember(g, *o, "_data", object._data)) return std::nullopt;
    out.remoteObjects.Add(std::move(object));
  }
  return out;
}

}  // namespace

RemoteConfigObject& RemoteConfigContainer::GetObject(std::string_view key) {
  // Elements change in place: on the platform, changing an element's data is no change of the list.
  std::vector<RemoteConfigObject>& items = remoteObjects.ItemsForDecoding();
  for (RemoteConfigObject& o : items) {
    if (o._key == key) return o;
  }
  remoteObjects.Add(RemoteConfigObject(std::string(key), ""));
  return remoteObjects.ItemsForDecoding().back();
}

void RemoteConfigContainer::SetRemoteData(std::string_view key, std::string data) {
  // SetData calls the subscribers last and by then reads only its own copy of them, so a
  // subscriber that appends a key may move this object in the list without upsetting that loop.
  GetObject(key).SetData(std::move(data));
}

engine::Status RemoteConfigContainer::Save(const std::filesystem::path& folder) const {
  return SaveRecordFile(folder / kFileName, *this);
}

RemoteConfigContainer RemoteConfigContainer::Load(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / kFileName;
  std::optional<engine::Bytes> bytes = save_file_detail::ReadSaveBytes(path);
  if (!bytes) return {};
  nrbf::Result<RemoteConfigContainer> record = nrbf::Decode<RemoteConfigContainer>(*bytes);
  if (record) return std::move(record).Value();
  if (record.GetError().code == nrbf::ErrorCode::UnexpectedNull) {
    if (std::optional<RemoteConfigContainer> lenient = ReadWithNulls(*bytes)) return std::move(*lenient);
  }
  // Also reached when the second reading refuses; the strict decoder's error is the one reported.
  save_file_detail::SetAside(path, record.GetError());
  return {};
}

}  // namespace Pellion
