#pragma once
// Generic text forms of a graph for people and tools: class names, members and values, from the
// root down. Each object is shown once; later references to it name its id. No recursion, so any
// graph the reader accepts can be printed.
#include <string>

#include "nrbf/graph.h"

namespace nrbf {

/// An indented tree, one member or element per line.
std::string FormatTree(const Graph& g);
/// The same content as JSON: {"rootId": 1, "root": {"class": ..., "id": ..., "members": {...}}}.
std::string FormatJson(const Graph& g);

}  // namespace nrbf
