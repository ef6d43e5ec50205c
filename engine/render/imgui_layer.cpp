/*
 * Owns the process's single Dear ImGui context, ties it to a window's GL context and brackets each
 * frame. A frame runs BeginFrame, then drawing, then EndFrame, which turns the collected draw
 * lists into GL calls. The two ready flags record which back-ends started, so the destructor shuts
 * down just those, even after a Create that failed half-way.
 */
#include "engine/render/imgui_layer.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <system_error>

#include "engine/render/window.h"

namespace engine {
namespace {

constexpr float kBakedSizes[4] = {18, 36, 72, 144};

}  // namespace

Result<std::unique_ptr<ImGuiLayer>> ImGuiLayer::Create(Window& window, const std::filesystem::path& fontPath) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fontPath, ec)) {
    return Fail("font not found: " + fontPath.string() + " (install the fonts-dejavu-core package)");
  }
  if (ImGui::GetCurrentContext()) return Fail("an ImGui layer already exists; only one window draws an interface");
  // From here on, an early return destroys the layer, and its destructor also removes the context
  // created below.
  std::unique_ptr<ImGuiLayer> layer(new ImGuiLayer());
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini in the working folder
  io.LogFilename = nullptr;
  for (int i = 0; i < 4; ++i) {
    ImFontConfig config;
    config.OversampleH = i == 0 ? 3 : 1;
    layer->fonts_[i] = io.Fonts->AddFontFromFileTTF(fontPath.string().c_str(), kBakedSizes[i], &config);
    if (!layer->fonts_[i]) return Fail("font cannot be read: " + fontPath.string());
  }
  // Bake now, so text can be measured before the first frame is drawn.
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  layer->sdlReady_ = ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.GlContext());
  layer->glReady_ = layer->sdlReady_ && ImGui_ImplOpenGL3_Init("#version 330 core");
  if (!layer->glReady_) return Fail("Dear ImGui cannot start on this window");
  return layer;
}

ImGuiLayer::~ImGuiLayer() {
  // Both back-ends go before the context, because their shutdown still uses state held in it.
  if (glReady_) ImGui_ImplOpenGL3_Shutdown();
  if (sdlReady_) ImGui_ImplSDL2_Shutdown();
  if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
}

void ImGuiLayer::ProcessEvent(const SDL_Event& event) { ImGui_ImplSDL2_ProcessEvent(&event); }

void ImGuiLayer::BeginFrame() {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
}

void ImGuiLayer::EndFrame() {
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// A font may be up to a tenth smaller than asked before the next size is taken: 19 pixels needs at
// least 17.1 and gets the 18 font, while 22 needs 19.8 and gets 36.
ImFont* ImGuiLayer::FontFor(float pixels) const {
  for (int i = 0; i < 4; ++i) {
    if (kBakedSizes[i] >= pixels * 0.9f) return fonts_[i];
  }
  return fonts_[3];
}

bool ImGuiLayer::WantsMouse() const { return ImGui::GetIO().WantCaptureMouse; }

}  // namespace engine
