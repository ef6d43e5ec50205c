#pragma once
// The settings panel: a gear button in the top corner of the display opens it, and so does Esc.
// Rows: effects volume (- and +) and mute, reduced motion, money notation, full screen, and
// "Start over" behind a confirmation. Esc closes the confirmation first, then the panel; under a
// test ad keys do not reach it (the ad holds them), and while the consent dialog shows Esc is
// left to it.
#include <string_view>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/scene_object.h"
#include "engine/ui/label.h"
#include "engine/ui/switch.h"

namespace engine {
class Scene;
}

class SettingsPanel : public engine::Component {
 public:
  static constexpr std::string_view kOpenButton = "SettingsButton";
  static constexpr std::string_view kVolumeDown = "SettingsVolumeDown";
  static constexpr std::string_view kVolumeUp = "SettingsVolumeUp";
  static constexpr std::string_view kMute = "SettingsMute";
  static constexpr std::string_view kReducedMotion = "SettingsReducedMotion";
  static constexpr std::string_view kNotation = "SettingsNotation";
  static constexpr std::string_view kFullScreen = "SettingsFullScreen";
  static constexpr std::string_view kStartOver = "SettingsStartOver";
  static constexpr std::string_view kClose = "SettingsClose";
  static constexpr std::string_view kConfirmStartOver = "StartOverConfirm";
  static constexpr std::string_view kCancelStartOver = "StartOverCancel";
  /// Steps of the volume buttons.
  static constexpr float kVolumeStep = 0.1f;
  /// Over the display, under a test ad.
  static constexpr int kSortOrder = 5;

  /// Builds the button and the hidden panel on a root of their own.
  static SettingsPanel& Build(engine::Scene& scene);

  void OnFirstFrame() override;
  void OnFrame() override;
  void Open();
  void Close();
  bool IsOpen() const;
  bool ConfirmShown() const;
  /// Redraws the rows from the settings.
  void Refresh();

  engine::Handle<engine::SceneObject> panel, confirm;
  engine::Handle<engine::ui::Label> volumeText, notationText;
  engine::Handle<engine::ui::Switch> muteSwitch, motionSwitch, fullScreenSwitch;
};
