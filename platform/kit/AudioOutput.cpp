/*
 * Decides once whether the machine can play sound, by looking for a sound server's socket or a
 * sound card's playback device node. Places supplies the folders and names, by default from the
 * process's environment variables, so a test can point the probe at other folders.
 */
#include "platform/kit/AudioOutput.h"

#include "platform/foundation/Environment.h"
#include "platform/foundation/Log.h"

#include <cstdlib>
#include <filesystem>
#include <regex>

namespace kit {

namespace {

std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool isThere(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

bool hasServer(const AudioOutput::Places& places)
{
    // A named PulseAudio server counts without checking that it exists.
    if (!places.pulseServer.empty()) return true;
    std::filesystem::path remote = places.pipeWireRemote.empty() ? "pipewire-0" : places.pipeWireRemote;
    // With no PipeWire remote given, the name "pipewire-0" is used. An absolute path is looked for
    // as it is; a bare name is looked for only inside the runtime folder, next to PulseAudio's
    // socket there.
    if (remote.is_absolute()) return isThere(remote);
    if (places.runtimeDirectory.empty()) return false;
    std::filesystem::path runtime = places.runtimeDirectory;
    return isThere(runtime / remote) || isThere(runtime / "pulse" / "native");
}

// A sound card's playback device: pcmC<card>D<device>p (capture devices end in c).
bool hasPlaybackDevice(const std::string& deviceDirectory)
{
    static const std::regex playback("pcmC[0-9]+D[0-9]+p");
    std::error_code error;
    std::filesystem::directory_iterator entries(deviceDirectory, error);
    if (error) return false;
    for (const auto& entry : entries) {
        if (std::regex_match(entry.path().filename().string(), playback)) return true;
    }
    return false;
}

} // namespace

AudioOutput::Places AudioOutput::Places::ofThisProcess()
{
    return {variable("XDG_RUNTIME_DIR"), variable("PIPEWIRE_REMOTE"), variable("PULSE_SERVER"), "/dev/snd"};
}

AudioOutput::AudioOutput(Places places) : m_places(std::move(places)) {}

AudioOutput& AudioOutput::shared()
{
    return *foundation::Environment::current().service<AudioOutput>();
}

bool AudioOutput::playsSound()
{
    // While disabled nothing is probed or logged; the first allowed call probes and caches the
    // answer, so the log line is written at most once.
    if (!m_enabled) return false;
    if (!m_present) {
        m_present = hasOutput(m_places);
        if (!*m_present) foundation::Log::line(kNoOutputLogLine);
    }
    return *m_present;
}

bool AudioOutput::hasOutput(const Places& places)
{
    return hasServer(places) || hasPlaybackDevice(places.deviceDirectory);
}

} // namespace kit
