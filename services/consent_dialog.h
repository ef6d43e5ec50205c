#pragma once
// Our consent dialog, standing in for a consent-management platform: a modal screen root over
// the game that asks for consent to personalised ads and their data use, with Accept and Refuse
// of equal weight. The answer is written as the TCF record and applied to the SDKs at once. It
// opens by itself when there is no readable record, and again from the Privacy button. Only
// an answer closes it (not Esc, not a tap beside it).
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/scene_object.h"
#include "engine/signal.h"

namespace Quorvel {

class ConsentDialog : public engine::Component {
 public:
  static constexpr const char* kAcceptButton = "ConsentAcceptButton";
  static constexpr const char* kRefuseButton = "ConsentRefuseButton";
  static constexpr const char* kPrivacyButton = "PrivacyButton";
  static constexpr int kSortOrder = 100;  ///< over every other layer

  static ConsentDialog* Instance();
  /// Builds the dialog (closed) and the Privacy button in `scene`.
  static ConsentDialog& Create(engine::Scene& scene);

  /// Opens the dialog when the stored record does not answer the question.
  void AfterSceneLoad();
  void Show();
  bool IsShowing() const;
  /// Writes the answer, closes the dialog and tells the SDKs.
  void Answer(bool accept);

  void OnCreate() override;
  void OnDestroy() override;

  /// Raised after each answer, once the dialog has closed (what waits for it, such as a first
  /// hint, starts then).
  engine::Signal<> onClosed;
  engine::Handle<engine::SceneObject> dialog;  ///< the modal's node, active while showing
};

}  // namespace Quorvel
