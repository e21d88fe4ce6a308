/*
 * Connects the engine's mixer to SDL's audio callback. TryCreate opens a device that starts
 * paused, InstallInto hands it to the audio system, and Open stores the mixer and starts playback;
 * from then on SDL's audio thread calls Pull for each buffer. The mixer pointer is shared between
 * the two threads, so Open sets it under the device lock.
 */
#include "platform/sdl/SdlAudioDevice.h"

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/Log.h"
#include "platform/sdl/SdlLibrary.h"

#include <cstring>

namespace platform::sdl {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::TryCreate(std::string& reason) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = AudioMixer::kChannels;
    wanted.samples = kBufferFrames;
    wanted.callback = &SdlAudioDevice::Pull;
    // The callback gets the raw address, which stays valid when the unique_ptr is moved, since the
    // object itself does not move.
    wanted.userdata = device.get();
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the hardware wants, so the mixer's format is fixed.
    device->m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device->m_device == 0) {
        reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        QuitSdlWhenUnused();
        return nullptr;
    }
    device->m_bufferFrames = obtained.samples > 0 ? obtained.samples : kBufferFrames;
    return device;
}

const SdlAudioDevice* SdlAudioDevice::InstallInto(AudioSystem& audio) {
    std::string reason;
    std::unique_ptr<SdlAudioDevice> device = TryCreate(reason);
    if (device == nullptr) {
        Log::Warning("no audio device (" + reason + "): playing silently");
        return nullptr;
    }
    const SdlAudioDevice* installed = device.get();
    audio.SetBackend(std::move(device));
    // Only addresses are compared, so this holds even if the audio system did not keep the device.
    return &audio.Backend() == installed ? installed : nullptr;
}

SdlAudioDevice::~SdlAudioDevice() {
    Close();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    QuitSdlWhenUnused();
}

bool SdlAudioDevice::Open(AudioMixer& mixer) {
    if (m_device == 0) {
        return false;
    }
    SDL_LockAudioDevice(m_device);
    m_mixer = &mixer;
    SDL_UnlockAudioDevice(m_device);
    // SDL opens devices paused; 0 starts the callbacks, after the mixer is in place.
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void SdlAudioDevice::Close() {
    if (m_device == 0) {
        return;
    }
    // Closing joins the audio thread, so no buffer is mixed into a mixer that is going away.
    SDL_CloseAudioDevice(m_device);
    // The zero id makes a second Close, such as the destructor's, do nothing, and makes a later
    // Open return false.
    m_device = 0;
    m_mixer = nullptr;
}

void SdlAudioDevice::Pull(void* user, Uint8* stream, int length) {
    auto* device = static_cast<SdlAudioDevice*>(user);
    // SDL gives the length in bytes, the mixer wants frames of one float per channel.
    const int frames = length / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
    if (device->m_mixer == nullptr || frames <= 0) {
        std::memset(stream, 0, static_cast<size_t>(length));
        return;
    }
    device->m_mixer->Render(reinterpret_cast<float*>(stream), frames);
}

} // namespace platform::sdl
