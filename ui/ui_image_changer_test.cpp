/*
 * Runs one image changer through good and bad indexes in turn, checking the number, the picture
 * and the warning after each.
 */
#include "ui/ui_image_changer.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace {

TEST(UI_ImageChanger, ShowsThePictureAndNumberOfAnIndexAndOnlyTheNumberPastItsPictures) {
  engine::Scene scene;
  engine::Scene::BuildScope scope(scene);
  engine::SceneObject& object = scene.CreateObject("Offer");
  auto& image = object.AddComponent<engine::ui::Image>();
  auto& label = scene.CreateObject("Number", &object).AddComponent<engine::ui::Label>();
  auto& changer = object.AddComponent<UI_ImageChanger>();
  // With two sprites, 2 is the first index past the end.
  changer.sprites = {Sprite{"a.png", engine::colors::White}, Sprite{"", engine::Color{1, 0, 0, 1}}};
  changer.imageToChange = engine::Handle<engine::ui::Image>(&image);
  changer.text = engine::Handle<engine::ui::Label>(&label);

  struct Row {
    std::int32_t index;
    const char* text;
    bool shown;
    const char* path;
  };
  // The order matters: index 0 leaves "a.png" in the image, and the bad indexes 2 and -1 must then
  // hide it without replacing it.
  for (const Row& r :
       {Row{1, "2", true, ""}, Row{0, "1", true, "a.png"}, Row{2, "3", false, "a.png"}, Row{-1, "0", false, "a.png"}}) {
    SCOPED_TRACE(r.index);
    // A new capture for each row keeps an earlier row's warning from counting here.
    engine::LogCapture log;
    changer.ChangeImage(r.index);
    EXPECT_EQ(label.GetText(), r.text);
    EXPECT_EQ(image.Enabled(), r.shown);
    EXPECT_EQ(image.path, r.path) << "the last picture shown stays behind a hidden image";
    EXPECT_EQ(log.Contains("no picture for index"), !r.shown) << log.Text();
  }
}

}  // namespace
