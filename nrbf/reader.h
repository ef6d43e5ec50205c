#pragma once
// Reads one MS-NRBF object graph. Every input is treated as hostile: each length, count, id and
// nesting depth is checked before use, nothing is allocated from an unchecked count, and the
// decoder keeps its own stack instead of recursing. References are resolved once the end record
// is reached; missing targets, duplicate ids, wrong kinds and cycles are errors.
#include <cstdint>
#include <span>

#include "nrbf/graph.h"
#include "nrbf/limits.h"
#include "nrbf/result.h"

namespace nrbf {

/// Reads the graph at the start of bytes; bytes after its end record are ignored.
Result<Graph> ReadGraph(std::span<const std::uint8_t> bytes, const Limits& limits = {});

/// True when the text is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::span<const std::uint8_t> text);

}  // namespace nrbf
