/*
 * Prints a graph as an indented tree or as JSON with one walker that switches on a flag. Emit
 * writes a value: leaves, strings and primitive arrays completely, other objects as a header plus
 * a frame on the stack. Run keeps taking the top frame and lets Step emit its next child, so
 * children come out before later siblings. Flags per object ensure that a class or array is
 * expanded once, which also ends cycles.
 */
#include "nrbf/graph_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace nrbf {
namespace {

// Non-finite values are spelled out here because to_chars would write "nan" and "inf". For the
// rest it gives the shortest text that reads back to the same value. Narrowing to float first
// matters: 0.1f formatted as a double would show 0.10000000149011612.
void AppendFloat(std::string& out, double v, bool single) {
  if (std::isnan(v)) {
    out += "NaN";
    return;
  }
  if (std::isinf(v)) {
    out += v > 0 ? "Infinity" : "-Infinity";
    return;
  }
  char buf[64];
  auto r =
      single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v)) : std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// Encodes one code point in one to four bytes, six bits per continuation byte: U+20AC becomes E2
// 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// A JSON string literal; the text is valid UTF-8 (the reader checks), so only escapes are needed.
void AppendQuoted(std::string& out, std::string_view s) {
  out += '"';
  for (char c : s) {
    // Where char is signed, bytes of multi-byte UTF-8 are negative and would pass the < 0x20 test
    // below, so the comparison uses the unsigned value.
    auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", u);
      out += buf;
    } else {
      out += c;
    }
  }
  out += '"';
}

// Primitive value text; json picks JSON literals (non-finite floats and text kinds become strings).
void AppendPrimitive(std::string& out, const Graph& g, const Value& v, bool json) {
  switch (v.type) {
    case PrimitiveType::Boolean:
      out += v.AsBool() ? "true" : "false";
      return;
    case PrimitiveType::Byte:
    case PrimitiveType::UInt16:
    case PrimitiveType::UInt32:
    case PrimitiveType::UInt64:
      out += std::to_string(v.AsUInt());
      return;
    case PrimitiveType::SByte:
    case PrimitiveType::Int16:
    case PrimitiveType::Int32:
    case PrimitiveType::Int64:
    case PrimitiveType::TimeSpan:
      out += std::to_string(v.AsInt());
      return;
    case PrimitiveType::Single:
    case PrimitiveType::Double: {
      double d = v.type == PrimitiveType::Single ? v.AsFloat() : v.AsDouble();
      // JSON has no literal for NaN or the infinities, so they go out as strings.
      bool quote = json && !std::isfinite(d);
      if (quote) out += '"';
      AppendFloat(out, d, v.type == PrimitiveType::Single);
      if (quote) out += '"';
      return;
    }
    case PrimitiveType::Char: {
      std::string c;
      AppendUtf8(c, v.AsChar());
      AppendQuoted(out, c);
      return;
    }
    case PrimitiveType::Decimal: {
      // For a Decimal, bits is an index into the graph's decimal texts, not the number itself.
      std::string_view text = v.bits < g.decimals.size() ? std::string_view(g.decimals[v.bits]) : "?";
      if (json)
        AppendQuoted(out, text);
      else
        out += text;
      return;
    }
    case PrimitiveType::DateTime: {
      // The low 62 bits are the ticks and the top two the kind: 0x4000000000000005 gives 5 ticks,
      // kind 1.
      std::uint64_t ticks = v.bits & 0x3FFFFFFFFFFFFFFFull;
      unsigned kind = static_cast<unsigned>(v.bits >> 62);
      if (json)
        out += "{\"ticks\": " + std::to_string(ticks) + ", \"kind\": " + std::to_string(kind) + "}";
      else
        out += std::to_string(ticks) + " ticks, kind " + std::to_string(kind);
      return;
    }
    case PrimitiveType::None:
      break;
  }
  out += json ? "null" : "?";
}

std::string ElementTypeText(const TypeSpec& t) {
  switch (t.binaryType) {
    case BinaryType::Primitive:
      return std::string(PrimitiveShortName(t.primitive));
    case BinaryType::String:
      return "String";
    case BinaryType::Object:
      return "Object";
    case BinaryType::SystemClass:
    case BinaryType::Class:
      return t.className;
    case BinaryType::ObjectArray:
      return "Object[]";
    case BinaryType::StringArray:
      return "String[]";
    case BinaryType::PrimitiveArray:
      return std::string(PrimitiveShortName(t.primitive)) + "[]";
  }
  return "?";
}

// Pre-order walk with an explicit stack, shared by both forms.
class Printer {
 public:
  // shown_ has one flag for each object, at the same index as in g.objects.
  Printer(const Graph& g, bool json) : g_(g), json_(json), shown_(g.objects.size(), 0) {}

  // Drives the walk until the stack is empty. It moves the output out at the end, so a Printer
  // serves for one run.
  std::string Run() {
    const Object* root = g_.Root();
    if (json_) {
      out_ += "{\"rootId\": " + std::to_string(g_.rootId) + ", \"root\": ";
    }
    if (root) {
      // The root is wrapped in a reference value so that Emit treats it like any other object;
      // bits must hold its index, since Target looks there.
      Value v;
      v.kind = ValueKind::Reference;
      v.id = root->id;
      v.bits = static_cast<std::uint64_t>(root - g_.objects.data());
      Emit("root", v, 0);
    } else {
      out_ += json_ ? "null" : "root: missing\n";
    }
    while (!stack_.empty()) {
      Frame& f = stack_.back();
      if (f.next == f.count) {
        // Closes what Emit opened: the elements or members first, then the object around them.
        if (json_) out_ += f.array ? "]}" : "}}";
        stack_.pop_back();
        continue;
      }
      Step(f);
    }
    if (json_) out_ += "}\n";
    return std::move(out_);
  }

 private:
  struct Frame {
    const Object* object;
    std::uint32_t next;
    std::uint32_t count;
    int depth;
    bool array;
  };

  // The cap of 60 levels (120 spaces) keeps deeply nested graphs from producing output that is
  // mostly indentation.
  void Indent(int depth) { out_.append(static_cast<std::size_t>(std::min(depth, 60)) * 2, ' '); }

  // Emits one child of the frame, or one run of nulls in the tree form, and moves next past it.
  // next has to change before Emit is called, because a push can reallocate the stack and leave f
  // dangling.
  void Step(Frame& f) {
    std::uint32_t i = f.next;
    int depth = f.depth + 1;
    const Object* o = f.object;
    if (json_ && i > 0) out_ += ", ";
    if (!f.array) {
      const ClassInfo& c = g_.ClassOf(*o);
      Value v = g_.Members(*o)[i];
      f.next++;
      if (json_) {
        AppendQuoted(out_, c.members[i].name);
        out_ += ": ";
      }
      Emit(c.members[i].name, v, depth);  // may push, so f is not used after this
      return;
    }
    Value v = g_.Element(*o, i);
    if (!json_ && v.IsNull()) {
      // Fold runs of nulls in the tree form; spare list slots are mostly nulls.
      std::uint32_t end = i + 1;
      while (end < f.count && g_.Element(*o, end).IsNull()) ++end;
      // end is one past the run: nulls in slots 3 to 5 give end 6, print as [3..5], and the next
      // step starts at 6.
      f.next = end;
      Indent(depth);
      out_ += end - i == 1 ? "[" + std::to_string(i) + "]: null\n"
                           : "[" + std::to_string(i) + ".." + std::to_string(end - 1) + "]: null\n";
      return;
    }
    f.next++;
    Emit("[" + std::to_string(i) + "]", v, depth);
  }

  // Writes the label in the tree form only; in JSON, Step or Run has already written the key. A
  // class or array with children is left open here and closed by Run when its frame is used up.
  void Emit(const std::string& label, const Value& v, int depth) {
    if (!json_) {
      Indent(depth);
      out_ += label;
      out_ += ": ";
    }
    if (v.IsNull()) {
      out_ += json_ ? "null" : "null\n";
      return;
    }
    if (v.IsPrimitive()) {
      if (!json_) {
        out_ += PrimitiveShortName(v.type);
        out_ += ' ';
      }
      AppendPrimitive(out_, g_, v, json_);
      if (!json_) out_ += '\n';
      return;
    }
    const Object* o = g_.Target(v);
    if (!o) {
      out_ += json_ ? "null" : "unresolved reference\n";
      return;
    }
    // Strings return before the shown_ check, so a shared string is printed in full at each
    // reference and its id does not appear.
    if (o->kind == ObjectKind::String) {
      AppendQuoted(out_, g_.Text(*o));
      if (!json_) out_ += '\n';
      return;
    }
    std::size_t index = static_cast<std::size_t>(o - g_.objects.data());
    if (shown_[index]) {
      out_ += json_ ? "{\"ref\": " + std::to_string(o->id) + "}" : "-> #" + std::to_string(o->id) + "\n";
      return;
    }
    // Set before the children are walked, so an object that refers back to itself prints as a
    // reference instead of being expanded again.
    shown_[index] = 1;
    if (o->kind == ObjectKind::Class) {
      const ClassInfo& c = g_.ClassOf(*o);
      // JSON names the library on each class that has one; the tree names it only at depth 0, on
      // the root.
      const Library* lib = c.system ? nullptr : g_.FindLibrary(c.libraryId);
      if (json_) {
        out_ += "{\"class\": ";
        AppendQuoted(out_, c.name);
        out_ += ", \"id\": " + std::to_string(o->id);
        if (lib) {
          out_ += ", \"library\": ";
          AppendQuoted(out_, lib->name);
        }
        out_ += ", \"members\": {";
      } else {
        out_ += c.name + " #" + std::to_string(o->id);
        if (lib && depth == 0) out_ += " (" + lib->name + ")";
        out_ += '\n';
      }
      auto count = static_cast<std::uint32_t>(c.members.size());
      if (count > 0) {
        stack_.push_back({o, 0, count, depth, false});
      } else if (json_) {
        // Without members no frame is pushed, so Run will not write these closing braces.
        out_ += "}}";
      }
      return;
    }
    std::string type = ElementTypeText(g_.ElementType(*o));
    if (json_) {
      out_ += "{\"array\": ";
      AppendQuoted(out_, type);
      out_ += ", \"id\": " + std::to_string(o->id) + ", \"length\": " + std::to_string(o->length) + ", \"elements\": [";
    } else {
      out_ += type + "[" + std::to_string(o->length) + "] #" + std::to_string(o->id);
    }
    if (o->elementType == BinaryType::Primitive) {
      // Primitive elements fit on one line.
      if (!json_ && o->length > 0) out_ += ": ";
      // Primitives cannot hold further objects, so the elements are written directly, without a
      // frame. Zeros in spare list slots are printed too, as nothing here knows the list's count.
      for (std::uint32_t i = 0; i < o->length; ++i) {
        if (i > 0) out_ += ", ";
        AppendPrimitive(out_, g_, g_.Element(*o, i), json_);
      }
      out_ += json_ ? "]}" : "\n";
      return;
    }
    if (!json_) out_ += '\n';
    if (o->length > 0) {
      stack_.push_back({o, 0, o->length, depth, true});
    } else if (json_) {
      out_ += "]}";
    }
  }

  // Held by reference; the graph must outlive the printer.
  const Graph& g_;
  bool json_;
  std::vector<std::uint8_t> shown_;
  std::vector<Frame> stack_;
  std::string out_;
};

}  // namespace

std::string FormatTree(const Graph& g) { return Printer(g, false).Run(); }
std::string FormatJson(const Graph& g) { return Printer(g, true).Run(); }

}  // namespace nrbf
