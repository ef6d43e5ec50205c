#include "engine/render/audio_output.h"

#include <SDL.h>

#include <string>

namespace engine {

Result<std::unique_ptr<AudioOutput>> AudioOutput::Open(int sampleRate, Fill fill) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Fail(std::string("no audio (") + SDL_GetError() + ")");
  // Asked before opening: opening the default device where there is none has the sound
  // libraries print errors of their own.
  if (SDL_GetNumAudioDevices(0) <= 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return Fail("no audio device found");
  }
  std::unique_ptr<AudioOutput> out(new AudioOutput());
  out->fill_ = std::move(fill);
  SDL_AudioSpec want{};
  want.freq = sampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 512;  // about 11 ms at 48 kHz: short enough that a snap follows the tap
  want.callback = &AudioOutput::Callback;
  want.userdata = out.get();
  SDL_AudioSpec got{};
  out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (out->device_ == 0) {
    const std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return Fail("no audio device (" + why + ")");
  }
  out->sampleRate_ = got.freq;
  SDL_PauseAudioDevice(out->device_, 0);
  return out;
}

AudioOutput::~AudioOutput() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::Callback(void* self, unsigned char* stream, int bytes) {
  auto* out = static_cast<AudioOutput*>(self);
  out->fill_(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float));
}

}  // namespace engine
