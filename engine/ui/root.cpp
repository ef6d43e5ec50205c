/*
 * Works out the root's pixel scale and turns presses, releases and queued typing into actions on
 * its controls. A press remembers its control and option, and the release activates that control
 * only if it lands on the same pair. Typing is handed out after the clicks, so a press that ends
 * an edit comes before the text of the same frame.
 */
#include "engine/ui/root.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/input.h"
#include "engine/scene.h"
#include "engine/ui/drop_down.h"
#include "engine/ui/pointer_hit.h"
#include "engine/ui/text_field.h"

namespace engine::ui {

ScreenRect Root::AreaPixels() const {
  return {area.x * screenSize.x, area.y * screenSize.y, area.width * screenSize.x, area.height * screenSize.y};
}

float Root::ScreenScale() const {
  // The lower limits keep the division and the logarithms finite for an empty window or area.
  const glm::vec2 ref = glm::max(referenceResolution, glm::vec2(1));
  const glm::vec2 screen = glm::max(AreaPixels().Size(), glm::vec2(1));
  const float m = std::clamp(match, 0.0f, 1.0f);
  const std::array<float, 5> key{ref.x, ref.y, screen.x, screen.y, m};
  if (scaleKnown_ && std::memcmp(key.data(), scaleKey_.data(), sizeof key) == 0) return scale_;
  // Averaging logarithms lets opposite ratios cancel: 2 and 0.5 at match 0.5 give 1, not 1.25.
  scale_ = std::exp((1 - m) * std::log(screen.x / ref.x) + m * std::log(screen.y / ref.y));
  scaleKey_ = key;
  scaleKnown_ = true;
  return scale_;
}

// Key 0 marks an entry as text, so text and keys share one queue and keep their order.
void Root::QueueText(std::string utf8) { edits_.push_back({std::move(utf8), 0}); }
void Root::QueueEditKey(int key) { edits_.push_back({{}, key}); }

void Root::OnDisable() {
  pressed_ = {};
  edits_.clear();
}

void Root::OnFrame() {
  Input& input = GetScene().GetInput();
  const bool press = input.PointerPressed(), release = input.PointerReleased();
  // Only presses and typing need this root's drop-downs and text fields: most frames skip the walk.
  if (!press && !release && edits_.empty()) return;
  dropDowns_.clear();
  fields_.clear();
  Object().GetComponentsInChildren<DropDown>(dropDowns_);
  Object().GetComponentsInChildren<TextField>(fields_);
  const std::vector<DropDown*>& dropDowns = dropDowns_;
  const std::vector<TextField*>& fields = fields_;

  if (press || release) {
    const PointerHit hit = FramePointerHit(GetScene(), input.PointerPosition());
    Control* target = hit.root == this ? hit.control : nullptr;
    if (press) {
      for (TextField* f : fields) {
        if (f != target) f->EndEdit();
      }
      // Asked before the loop below closes the lists.
      const bool anyOpen = std::any_of(dropDowns.begin(), dropDowns.end(), [](DropDown* d) { return d->IsOpen(); });
      for (DropDown* d : dropDowns) {
        if (d != target) d->Close();
      }
      // A press that only closes an open list does nothing else.
      if (anyOpen && !dynamic_cast<DropDown*>(target)) target = nullptr;
      pressed_ = Handle<Control>(target);
      pressedOption_ = hit.option;
    }
    if (release) {
      Control* held = pressed_.Get();
      // Cleared whatever the outcome, so one press activates at most once.
      pressed_ = {};
      if (held && held == target && hit.option == pressedOption_) held->Activate(hit.option);
    }
  }

  if (!edits_.empty()) {
    std::vector<Edit> edits;
    // Taken out first, so the queue is emptied even when no field is being edited.
    edits.swap(edits_);
    for (TextField* f : fields) {
      if (!f->IsEditing()) continue;
      for (const Edit& e : edits) {
        if (e.key == keys::Backspace) {
          f->Backspace();
        } else if (e.key == keys::Enter || e.key == keys::Escape) {
          f->EndEdit();
        } else if (e.key == 0 && f->IsEditing()) {
          f->Insert(e.text);
        }
      }
    }
  }
}

}  // namespace engine::ui
