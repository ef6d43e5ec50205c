/*
 * Notifies a value's subscribers and looks after its save path. A list, once published, is
 * replaced rather than edited, and an empty one is held as null, so readers test the pointer
 * before using it.
 */
#include "core/cref_base.h"

#include <system_error>

#include "core/cref_brain.h"
#include "core/owed_saves.h"
#include "engine/log.h"

namespace Orvik::Cref {

CrefBase::~CrefBase() { owed_saves::Forget(this); }

void CrefBase::OnValueChange() {
  // This second owner keeps the list alive when a subscriber's call replaces subscribers_.
  std::shared_ptr<const std::vector<CrefSubscriber>> snapshot = subscribers_;
  if (!snapshot) return;
  for (const CrefSubscriber& s : *snapshot) s();
}

void CrefBase::AddEvent(CrefSubscriber subscriber) {
  auto next = subscribers_ ? std::make_shared<std::vector<CrefSubscriber>>(*subscribers_)
                           : std::make_shared<std::vector<CrefSubscriber>>();
  next->push_back(std::move(subscriber));
  subscribers_ = std::move(next);
}

void CrefBase::RemoveEvent(const CrefSubscriber& subscriber) {
  if (!subscribers_) return;
  // From the end, so the latest match goes: removing A from [A, B, A] leaves [A, B].
  for (std::size_t i = subscribers_->size(); i-- > 0;) {
    if ((*subscribers_)[i].Matches(subscriber)) {
      auto next = std::make_shared<std::vector<CrefSubscriber>>(*subscribers_);
      next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
      subscribers_ = next->empty() ? nullptr : std::move(next);
      return;
    }
  }
}

void CrefBase::ControlForSaveBaseFolder() const {
  // With the error code a failure is logged instead of thrown.
  std::error_code ec;
  std::filesystem::create_directories(CrefBrain::CrefSaveFolderPath(), ec);
  if (ec) engine::LogError("cannot create the value folder ", CrefBrain::CrefSaveFolderPath(), ": ", ec.message());
}

std::filesystem::path CrefBase::SaveFilePath() const { return CrefBrain::CrefSaveFolderPath() + Id + ".sav"; }

}  // namespace Orvik::Cref
