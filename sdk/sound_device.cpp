/*
 * Holds the device in use, which starts as the null device and is never a null pointer.
 */
#include "sdk/sound_device.h"

#include "sdk/null_sound_device.h"

namespace sdk {
namespace {

NullSoundDevice gNullSound;
SoundDevice* gSound = &gNullSound;

}  // namespace

SoundDevice& GetSoundDevice() { return *gSound; }

SoundDevice* ProvideSoundDevice(SoundDevice* device) {
  SoundDevice* previous = gSound;
  gSound = device ? device : &gNullSound;
  return previous;
}

}  // namespace sdk
