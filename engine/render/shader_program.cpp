/*
 * Compiles a vertex and a fragment shader and links them into a program held by a move-only owner.
 * Build stops at the first failure, deletes the GL objects made so far and returns the driver's
 * log in the error. An id of 0 means no program. A GL context must be current when an owner that
 * holds a program is destroyed or assigned over.
 */
#include "engine/render/shader_program.h"

#include <GL/glew.h>

#include <utility>

namespace engine {
namespace {

std::string Log(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the terminating null and is 0 without a log; one byte is the
  // minimum, and trailing nulls and newlines are trimmed afterwards.
  std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  program ? glGetProgramInfoLog(object, length, nullptr, log.data())
          : glGetShaderInfoLog(object, length, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

Result<GLuint> Compile(const char* name, GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    std::string log = Log(shader, false);
    glDeleteShader(shader);
    return Fail(std::string("shader ") + name + (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                " does not compile: " + log);
  }
  return shader;
}

}  // namespace

Result<ShaderProgram> ShaderProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource) {
  auto vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  if (!vs) return Fail(vs.ErrorMessage());
  auto fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  if (!fs) {
    // The vertex shader is not attached to a program yet, so nothing else would free it.
    glDeleteShader(*vs);
    return Fail(fs.ErrorMessage());
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, *vs);
  glAttachShader(program, *fs);
  glLinkProgram(program);
  // While attached, the shaders are only marked for deletion; GL frees them together with the
  // program.
  glDeleteShader(*vs);
  glDeleteShader(*fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    std::string log = Log(program, true);
    glDeleteProgram(program);
    return Fail(std::string("shader ") + name + " does not link: " + log);
  }
  return ShaderProgram(program);
}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& other) noexcept {
  if (this != &other) {
    if (id_) glDeleteProgram(id_);
    // Leaving 0 in the source keeps its destructor from deleting the program that now belongs
    // here.
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

ShaderProgram::~ShaderProgram() {
  if (id_) glDeleteProgram(id_);
}

int ShaderProgram::Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

}  // namespace engine
