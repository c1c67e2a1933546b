#include "platform/XSound.h"

namespace {

int32_t instances = 0;

} // namespace

XSound::XSound(std::string x_file_name, bool x_repeat, bool x_play, int32_t x_volume, host::AudioChannel x_channel)
    : channel(x_channel), repeat(x_repeat)
{
    // The first sound opens the output; it stays open until the process ends.
    host::CurrentAudio();
    ++instances;
    if (!x_file_name.empty())
        this->Open(x_file_name, x_repeat, x_play, x_volume);
}

XSound::~XSound()
{
    --instances;
    if (this->open && host::HasAudio())
        host::CurrentAudio().Stop(this->channel, this->file_name);
}

void XSound::Open(const std::string& x_file_name, bool x_repeat, bool x_play, int32_t x_volume)
{
    host::AudioOutput& audio = host::CurrentAudio();
    this->repeat = x_repeat;
    if (audio.IsOpen()) {
        this->file_name = x_file_name;
        this->open = audio.Load(this->channel, this->file_name);
    }
    // Applied even when equal to the stored 0: a new stream would
    // otherwise play at full volume.
    this->volume = x_volume;
    if (this->open)
        audio.SetVolume(this->channel, this->file_name, x_volume);
    if (x_play && this->open)
        this->Play();
}

void XSound::Play()
{
    if (this->open)
        host::CurrentAudio().Play(this->channel, this->file_name, this->repeat);
}

void XSound::SetVolume(int32_t percent)
{
    if (percent == this->volume)
        return;
    this->volume = percent;
    if (this->open)
        host::CurrentAudio().SetVolume(this->channel, this->file_name, percent);
}

int32_t XSound::GetInstanceCount()
{
    return instances;
}
