/*
 * Renders small scenes into a real window and checks the pixels read back from it. Each test opens
 * its own RenderTestWindow, and most fill it with a BoardScene, whose object positions are
 * projected to find the pixel to sample. Draw runs a few frames and returns the picture; lit
 * surfaces are then compared by hue, and flat colours almost exactly. The window loop test works
 * the other way round, pushing SDL events and checking what the scene's input and buttons make of
 * them.
 */
#include "engine/render/renderer.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <glm/gtc/quaternion.hpp>
#include <set>

#include "engine/camera.h"
#include "engine/graphics/camera_culling.h"
#include "engine/graphics/light.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/particle_burst.h"
#include "engine/log.h"
#include "engine/render/render_test_window.h"
#include "engine/render/screenshot.h"
#include "engine/render/window_loop.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/node.h"
#include "engine/ui/panel.h"
#include "engine/ui/root.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const Color kRed{0.90f, 0.25f, 0.22f, 1};
const Color kGreen{0.30f, 0.80f, 0.40f, 1};
const Color kBlue{0.25f, 0.45f, 0.95f, 1};
const Color kPanel{0.95f, 0.80f, 0.20f, 1};
const glm::vec3 kClear{0.07f, 0.08f, 0.10f};

// A picture as packed RGBA bytes, four to a pixel, with the top row first, so y grows downwards as
// in screen coordinates.
struct Pixels {
  std::vector<std::uint8_t> rgba;
  glm::ivec2 size;
  glm::vec3 At(glm::vec2 p) const {
    // Points outside the picture are pulled to the nearest edge pixel, so a projection that lands
    // off screen still reads valid memory.
    const int x = std::clamp(static_cast<int>(p.x), 0, size.x - 1),
              y = std::clamp(static_cast<int>(p.y), 0, size.y - 1);
    const std::uint8_t* px =
        &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)) * 4];
    return glm::vec3(px[0], px[1], px[2]) / 255.0f;
  }
  int DistinctColours() const {
    std::set<int> seen;
    // Each channel keeps its top four bits, so shades within the same 16 levels count as one
    // colour: 0x40 and 0x4F both become 4. This keeps faint gradients from inflating the count.
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
      seen.insert((rgba[i] >> 4) << 8 | (rgba[i + 1] >> 4) << 4 | (rgba[i + 2] >> 4));
    return static_cast<int>(seen.size());
  }
};

/// The hue of a lit surface follows its material: compare the colours with their grey removed.
::testing::AssertionResult SameHue(glm::vec3 seen, Color material) {
  const glm::vec3 m(material);
  // Subtracting the mean leaves only the tint. kRed has mean 0.457 and becomes about (0.44, -0.21,
  // -0.24); brighter or dimmer light changes the length of that vector much more than its
  // direction.
  const glm::vec3 a = seen - glm::vec3((seen.r + seen.g + seen.b) / 3), b = m - glm::vec3((m.r + m.g + m.b) / 3);
  const float la = glm::length(a), lb = glm::length(b);
  // A nearly grey pixel has no dependable direction, and dividing by its tiny length would make
  // the cosine meaningless.
  if (la < 0.05f) return ::testing::AssertionFailure() << "grey pixel " << seen.r << "," << seen.g << "," << seen.b;
  const float cosine = glm::dot(a, b) / (la * lb);
  // A cosine of 0.95 allows the two tints to lie about 18 degrees apart.
  if (cosine < 0.95f) {
    return ::testing::AssertionFailure() << "pixel " << seen.r << "," << seen.g << "," << seen.b
                                         << " is not the hue of " << m.r << "," << m.g << "," << m.b << " (cosine "
                                         << cosine << ")";
  }
  return ::testing::AssertionSuccess();
}

// Compares channel by channel. The default tolerance lets two 8-bit levels of rounding or blending
// pass, while three levels fail.
bool Near(glm::vec3 a, glm::vec3 b, float tolerance = 2.5f / 255) {
  return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(tolerance)));
}

/// Three gears in a row seen from above at an angle, a light, and a panel with a label and a button.
struct BoardScene {
  Scene scene;
  Camera* camera = nullptr;
  SceneObject* gears[3] = {};
  SceneObject* panel = nullptr;
  int clicks = 0;

  // The camera looks along its own negated position, so the origin, where the middle gear sits,
  // falls in the centre of its view.
  BoardScene() {
    SceneObject& eye = scene.CreateObject("camera");
    eye.SetPosition({0, 8, -6});
    eye.SetRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(0, -8, 6)), glm::vec3(0, 1, 0)));
    camera = &eye.AddComponent<Camera>();
    camera->clearColor = kClear;
    SceneObject& sun = scene.CreateObject("light");
    sun.SetRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(0.3f, -1, 0.4f)), glm::vec3(0, 0, 1)));
    sun.AddComponent<Light>();
    const Color colours[3] = {kRed, kGreen, kBlue};
    for (int i = 0; i < 3; ++i) {
      SceneObject& g = scene.CreateObject("gear");
      // Puts the gears at x = -2.2, 0 and 2.2, in the same order as the colours, so index i names
      // both.
      g.SetPosition({(i - 1) * 2.2f, 0, 0});
      g.AddComponent<MeshRenderer>(GearMesh{12, 1.0f, 0.18f, 0.3f, 0}, Material{"level", colours[i]});
      gears[i] = &g;
    }
    SceneObject& root = scene.CreateObject("interface");
    root.AddComponent<ui::Root>(glm::vec2(480, 480), 0.0f);
    panel = &ui::CreateNode(scene, "Panel", &root, ui::NodeDef::Pinned({0.5f, 0}, {300, 90}, {0, 60}));
    panel->AddComponent<ui::Panel>(kPanel, 0);
    SceneObject& label = ui::CreateNode(scene, "Title", panel, ui::NodeDef::Pinned({0, 0.5f}, {140, 60}, {10, 0}));
    label.AddComponent<ui::Label>("Gears", 30, colors::Black);
    SceneObject& button = ui::CreateNode(scene, "Go", panel, ui::NodeDef::Pinned({1, 0.5f}, {100, 60}, {-10, 0}));
    button.AddComponent<ui::Panel>(kBlue, 8);
    // The handler captures `this`, so a BoardScene must stay at one address for as long as its
    // button can be clicked.
    button.AddComponent<ui::Button>().onClick.Add([this] { ++clicks; });
  }

  // Projects a point 0.15 above the gear's position. The result is used directly as a pixel
  // position in the picture.
  glm::vec2 GearCentre(int i) const {
    return glm::vec2(camera->WorldToScreenPoint(gears[i]->Position() + glm::vec3(0, 0.15f, 0)));
  }
};

// Runs the loop and reads the picture back. There is no swap after the last frame, because the
// back buffer's contents are undefined once swapped; with two frames the order is frame, swap,
// frame, read.
Pixels Draw(RenderTestWindow& w, Scene& scene, int frames = 2) {
  WindowLoop loop(*w.window, *w.renderer, scene);
  for (int i = 0; i < frames; ++i) {
    // EXPECT rather than ASSERT, since ASSERT needs a function returning void.
    EXPECT_TRUE(loop.Frame());
    if (i + 1 < frames) loop.Swap();
  }
  const glm::ivec2 size = w.window->DrawableSize();
  return {ReadPixels(size), size};
}

TEST(Renderer, AFewGearsAndAPanelMakeADistinctPicture) {
  RenderTestWindow w;
  ASSERT_NO_FATAL_FAILURE(w.Open());
  BoardScene s;
  const Pixels p = Draw(w, s.scene);
  EXPECT_GE(p.DistinctColours(), 20) << "the picture is close to blank";
  const Color colours[3] = {kRed, kGreen, kBlue};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(SameHue(p.At(s.GearCentre(i)), colours[i]));
  }
  // The interface is drawn as authored, over the scene; beside everything lies the background.
  const ui::ScreenRect panel = ui::ScreenRectOf(*s.panel);
  // The centre lies in the gap between the label and the button, so the bare panel colour is
  // expected there.
  EXPECT_TRUE(Near(p.At(panel.Center()), glm::vec3(kPanel))) << p.At(panel.Center()).r;
  EXPECT_TRUE(Near(p.At({5, 470}), kClear));
  // Somewhere in the label there is ink.
  bool ink = false;
  // The panel's red is 0.95 and the text is black, so the red channel alone tells ink from panel.
  // The scan covers the label's 140 pixels one at a time, as a letter's stroke may be thin.
  for (float x = panel.x + 10; x < panel.x + 150 && !ink; x += 1) ink = p.At({x, panel.Center().y}).r < 0.5f;
  EXPECT_TRUE(ink);
}

TEST(Renderer, OverlayCameraDrawsItsLayerOverTheMainView) {
  RenderTestWindow w;
  ASSERT_NO_FATAL_FAILURE(w.Open());
  BoardScene s;
  constexpr int kEffects = 7;
  // Layer 7 is the bit 0x80, so this mask lets the main camera draw every layer except that one.
  s.camera->Object().AddComponent<CameraCulling>(~(1u << kEffects));
  // A magenta box far behind the middle gear: hidden by it in the main view.
  SceneObject& effect = s.scene.CreateObject("effect");
  effect.SetLayer(kEffects);
  // Works out to (0, -2.6, 1.7), about 13.1 along the camera's view axis, while the middle gear is
  // at 10. Only a fresh depth buffer lets the box show in front of the gear.
  effect.SetPosition(s.gears[1]->Position() + glm::normalize(glm::vec3(0, -8, 6)) * -0.5f + glm::vec3(0, -3, 2));
  // Unlit, so the box appears in its exact material colour and can be compared with Near instead
  // of by hue.
  effect.AddComponent<MeshRenderer>(BoxMesh{{0.6f, 0.6f, 0.6f}}, Material{"fx", {1, 0, 1, 1}, 0, 0, true});
  const Pixels before = Draw(w, s.scene);
  const glm::vec2 at(s.camera->WorldToScreenPoint(effect.Position()));
  EXPECT_FALSE(Near(before.At(at), {1, 0, 1}));  // the main camera leaves the effects layer out

  SceneObject& overlayEye = s.scene.CreateObject("overlay");
  // Sharing the main camera's position and rotation keeps `at`, computed with the main camera,
  // valid for the overlay.
  overlayEye.SetPosition(s.camera->Object().Position());
  overlayEye.SetRotation(s.camera->Object().Rotation());
  Camera& overlay = overlayEye.AddComponent<Camera>();
  overlay.overlay = true;
  // The overlay has to sort after the main camera. Drawn first, it would clear the colour itself,
  // and the main camera's own clear would then wipe out the box.
  overlay.depth = 1;
  overlayEye.AddComponent<CameraCulling>(1u << kEffects);
  const Pixels after = Draw(w, s.scene);
  EXPECT_TRUE(Near(after.At(at), {1, 0, 1})) << after.At(at).r << "," << after.At(at).g << "," << after.At(at).b;
  EXPECT_TRUE(SameHue(after.At(s.GearCentre(0)), kRed));  // the main view is kept under the overlay
}

TEST(Renderer, ParticlesShowWhereTheyFly) {
  RenderTestWindow w;
  ASSERT_NO_FATAL_FAILURE(w.Open());
  BoardScene s;
  SceneObject& o = s.scene.CreateObject("burst");
  o.SetPosition({1.1f, 1.5f, -2.5f});  // between the gears and the camera, clear of the panel
  ParticleBurstDef def;
  // No speed or gravity keeps the particles at the emitter, and equal start and end sizes and
  // colours make their age irrelevant, so the sampled pixel doesn't depend on timing.
  def.speed = 0;
  def.gravity = 0;
  def.size = 1.5f;
  def.endSize = 1.5f;
  def.startColor = def.endColor = {1, 1, 1, 1};
  def.seed = 9;
  o.AddComponent<ParticleBurst>(def);
  const Pixels p = Draw(w, s.scene);
  const glm::vec3 at = s.camera->WorldToScreenPoint(o.Position());
  // The sprite shader keeps full alpha up to 0.6 of the radius, here 0.45 units, so the centre is
  // pure white whatever lies behind it.
  const glm::vec3 c = p.At(glm::vec2(at));
  EXPECT_TRUE(Near(c, {1, 1, 1})) << at.x << "," << at.y << " " << c.r << "," << c.g << "," << c.b
                                  << " n=" << w.renderer->Stats().particles;
}

TEST(Renderer, PicturesComeFromTheContentFolderAndAMissingOneIsSkipped) {
  // The process id keeps test runs going on at the same time out of each other's folders.
  const fs::path dir = fs::temp_directory_path() / ("ravelock-render-" + std::to_string(getpid()));
  fs::create_directories(dir / "icons");
  const std::uint8_t teal[4 * 4 * 4] = {
#define P 20, 200, 180, 255
      P, P, P, P, P, P, P, P, P,
      P, P, P, P, P, P, P
#undef P
  };
  // The last argument is the row stride: 4 pixels of 4 bytes make 16. With a single colour
  // throughout, scaling the picture can't change the sampled value.
  ASSERT_TRUE(stbi_write_png((dir / "icons" / "teal.png").string().c_str(), 4, 4, 4, teal, 16));
  RenderTestWindow w;
  ASSERT_NO_FATAL_FAILURE(w.Open({480, 480}, dir));
  Scene scene;
  SceneObject& root = scene.CreateObject("interface");
  root.AddComponent<ui::Root>(glm::vec2(480, 480), 0.0f);
  SceneObject& shown = ui::CreateNode(scene, "icon", &root, ui::NodeDef::Pinned({0.25f, 0.5f}, {100, 100}));
  shown.AddComponent<ui::Image>("icons/teal.png");
  SceneObject& half = ui::CreateNode(scene, "bar", &root, ui::NodeDef::Pinned({0.5f, 0.2f}, {200, 40}));
  auto& bar = half.AddComponent<ui::Image>("icons/teal.png");
  bar.fill = 0.5f;
  SceneObject& missing = ui::CreateNode(scene, "missing", &root, ui::NodeDef::Pinned({0.75f, 0.5f}, {100, 100}));
  missing.AddComponent<ui::Image>("icons/none.png");
  SceneObject& outside = ui::CreateNode(scene, "outside", &root, ui::NodeDef::Pinned({0.75f, 0.8f}, {100, 100}));
  outside.AddComponent<ui::Image>("../teal.png");
  LogCapture log;
  // Three frames give a failed load several chances to be logged again, which the counts of
  // exactly one below rule out.
  const Pixels p = Draw(w, scene, 3);
  // The sample is the anchor fraction times the root size: 0.25 * 480 = 120 and 0.5 * 480 = 240.
  EXPECT_TRUE(Near(p.At({120, 240}), {20 / 255.0f, 200 / 255.0f, 180 / 255.0f}));
  EXPECT_TRUE(Near(p.At({200, 96}), {20 / 255.0f, 200 / 255.0f, 180 / 255.0f}));  // the filled half
  EXPECT_TRUE(Near(p.At({280, 96}), kClear));                                     // the empty half
  EXPECT_TRUE(Near(p.At({360, 240}), kClear));
  EXPECT_EQ(log.Count("image \"icons/none.png\""), 1) << log.Text();  // logged once, not every frame
  EXPECT_EQ(log.Count("image \"../teal.png\""), 1) << log.Text();
  fs::remove_all(dir);
}

TEST(WindowLoop, MouseEventsClickInterfaceButtonsAndTellThePointerIsOverThem) {
  RenderTestWindow w;
  ASSERT_NO_FATAL_FAILURE(w.Open());
  BoardScene s;
  WindowLoop loop(*w.window, *w.renderer, s.scene);
  ASSERT_TRUE(loop.Frame());
  ui::Button* button = s.scene.FindObject("Go")->GetComponent<ui::Button>();
  const ui::ScreenRect r = ui::ScreenRectOf(button->Object());
  const glm::vec2 ppp = w.window->PixelsPerPoint();
  auto mouse = [&](Uint32 type, glm::vec2 pixels) {
    SDL_Event e{};
    e.type = type;
    // SDL reports the mouse in window points while interface rectangles are in pixels. At two
    // pixels per point, pixel 200 must be sent as point 100.
    const glm::vec2 points = pixels / ppp;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = static_cast<int>(points.x);
      e.motion.y = static_cast<int>(points.y);
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<int>(points.x);
      e.button.y = static_cast<int>(points.y);
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    // Motion and button events keep windowID at the same place in the SDL union, so this one
    // assignment serves both kinds.
    e.button.windowID = SDL_GetWindowID(w.window->Handle());
    SDL_PushEvent(&e);
  };
  mouse(SDL_MOUSEMOTION, r.Center());
  mouse(SDL_MOUSEBUTTONDOWN, r.Center());
  // The motion and the press are handled in one frame, in the order they were queued, so the press
  // lands on the button.
  ASSERT_TRUE(loop.Frame());
  EXPECT_TRUE(s.scene.GetInput().PointerHeld());
  EXPECT_TRUE(s.scene.GetInput().PointerOverInterface());
  mouse(SDL_MOUSEBUTTONUP, r.Center());
  ASSERT_TRUE(loop.Frame());
  // The click is counted once the release has been handled over the same button.
  EXPECT_EQ(s.clicks, 1);
  // Beside the panel the pointer is over the board, not the interface.
  mouse(SDL_MOUSEMOTION, {240, 400});
  mouse(SDL_MOUSEBUTTONDOWN, {240, 400});
  ASSERT_TRUE(loop.Frame());
  EXPECT_FALSE(s.scene.GetInput().PointerOverInterface());
  EXPECT_TRUE(s.scene.GetInput().PointerPressed());
  mouse(SDL_MOUSEBUTTONUP, {240, 400});
  ASSERT_TRUE(loop.Frame());
  // A press and release off the button must leave the count as it was.
  EXPECT_EQ(s.clicks, 1);
  // Closing the window ends the loop.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(loop.Frame());
}

TEST(Renderer, AMissingFontIsAClearErrorNamingThePackage) {
  RenderTestWindow w;
  ASSERT_NO_FATAL_FAILURE(w.Open());
  w.renderer.reset();  // one interface layer at a time
  RendererOptions options;
  options.fontPath = "/nonexistent/DejaVuSans.ttf";
  // contentRoot stays empty here: Create builds the ImGui layer first and returns its font error
  // before a texture cache exists.
  const auto r = Renderer::Create(*w.window, options);
  ASSERT_FALSE(r.Ok());
  EXPECT_NE(r.ErrorMessage().find("/nonexistent/DejaVuSans.ttf"), std::string::npos) << r.ErrorMessage();
  EXPECT_NE(r.ErrorMessage().find("fonts-dejavu-core"), std::string::npos) << r.ErrorMessage();
}

TEST(Screenshot, WritesThePictureAsAPngAndRefusesAnUnwritablePath) {
  RenderTestWindow w;
  // Unequal sides, so an exchange of width and height would show up.
  ASSERT_NO_FATAL_FAILURE(w.Open({320, 200}));
  BoardScene s;
  const Pixels p = Draw(w, s.scene);
  const fs::path file = fs::temp_directory_path() / ("ravelock-shot-" + std::to_string(getpid()) + ".png");
  // Only a path and a size are passed, so the picture comes from the back buffer, which still
  // holds the last frame because Draw doesn't swap after it.
  ASSERT_TRUE(WriteScreenshot(file, p.size).Ok());
  int width = 0, height = 0, channels = 0;
  // Asking for four channels makes the bytes line up with the RGBA read back earlier, whatever
  // channel count the file has.
  stbi_uc* back = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 200);
  EXPECT_TRUE(std::equal(p.rgba.begin(), p.rgba.end(), back));  // rows in screen order
  stbi_image_free(back);
  fs::remove(file);
  const Status refused = WriteScreenshot("/nonexistent-folder/shot.png", p.size);
  EXPECT_FALSE(refused.Ok());
  EXPECT_NE(refused.ErrorMessage().find("screenshot"), std::string::npos);
}

}  // namespace
}  // namespace engine
