/*
 * Wraps another audio output and forwards each call to it with the same arguments. Play and
 * SetVolume first write their line and flush it, so the log already holds the request if the inner
 * call fails or the program ends abruptly. Load, IsPlaying and Stop are passed on without a line.
 */
#include "runner/LoggingAudio.h"

namespace {

int KindOf(host::AudioChannel channel)
{
    // Any channel other than Music is logged as 1.
    return channel == host::AudioChannel::Music ? 0 : 1;
}

} // namespace

LoggingAudio::LoggingAudio(std::unique_ptr<host::AudioOutput> x_inner, std::FILE* x_log, std::function<int()> x_frame)
    : inner(std::move(x_inner)), log(x_log), frame(std::move(x_frame))
{}

bool LoggingAudio::Load(host::AudioChannel channel, const std::string& system_path)
{
    return this->inner->Load(channel, system_path);
}

bool LoggingAudio::Play(host::AudioChannel channel, const std::string& system_path, bool repeat)
{
    // Records the request and not its outcome, which only the return value tells.
    std::fprintf(this->log, "%d play %d %s\n", this->frame(), KindOf(channel), system_path.c_str());
    std::fflush(this->log);
    return this->inner->Play(channel, system_path, repeat);
}

void LoggingAudio::SetVolume(host::AudioChannel channel, const std::string& system_path, int percent)
{
    std::fprintf(this->log, "%d volume %d %d\n", this->frame(), KindOf(channel), percent);
    std::fflush(this->log);
    this->inner->SetVolume(channel, system_path, percent);
}

bool LoggingAudio::IsPlaying(host::AudioChannel channel, const std::string& system_path)
{
    return this->inner->IsPlaying(channel, system_path);
}

void LoggingAudio::Stop(host::AudioChannel channel, const std::string& system_path)
{
    this->inner->Stop(channel, system_path);
}
