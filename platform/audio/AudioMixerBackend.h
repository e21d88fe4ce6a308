#pragma once

namespace platform {

class AudioMixer;

// Where mixed audio goes. A device backend opens its device in Open and pulls AudioMixer::Render from its own
// audio thread until Close; the null backend renders on the main thread in Advance, buffer by buffer, as far
// as the frame time reaches, so playback positions and clip ends match a real device.
class AudioMixerBackend {
public:
    virtual ~AudioMixerBackend() = default;

    // Returns false when the device cannot be opened; the caller then falls back to the null backend.
    virtual bool Open(AudioMixer& mixer) = 0;
    virtual void Close() = 0;
    // Main thread, once per frame, with the unscaled frame time.
    virtual void Advance(double deltaSeconds) = 0;
    virtual int SampleRate() const = 0;
    virtual int BufferFrames() const = 0;
    // False when the sound goes nowhere: the mixer then reads no clip (AudioMixer::SetDiscarding).
    virtual bool Heard() const { return true; }
};

} // namespace platform
