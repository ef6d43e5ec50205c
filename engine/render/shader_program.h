#pragma once
// A linked GLSL program; errors carry the driver's compile or link log.
#include <string>

#include "engine/result.h"

namespace engine {

class ShaderProgram {
 public:
  static Result<ShaderProgram> Build(const char* name, const char* vertexSource, const char* fragmentSource);
  ShaderProgram() = default;
  ShaderProgram(ShaderProgram&& other) noexcept : id_(other.id_) { other.id_ = 0; }
  ShaderProgram& operator=(ShaderProgram&& other) noexcept;
  ~ShaderProgram();

  unsigned Id() const { return id_; }
  /// The location of a uniform (-1 when the driver optimised it away).
  int Uniform(const char* name) const;

 private:
  explicit ShaderProgram(unsigned id) : id_(id) {}
  unsigned id_ = 0;
};

}  // namespace engine
