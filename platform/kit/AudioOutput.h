#pragma once

#include <memory>
#include <optional>
#include <string>

namespace kit {

// Where the process's video sound goes. Sound is heard only where the program's entry allows it
// (tests and headless runs stay silent), and only where the machine has somewhere to play it: a
// sound server (PipeWire or PulseAudio) or a sound card's playback device. A machine without
// either is found out once, said once in the log, and its videos play silently, instead of every
// player trying each audio system in turn and each system printing its failure.
class AudioOutput {
public:
    // Where the machine's audio outputs show themselves.
    struct Places {
        std::string runtimeDirectory; // the user's runtime folder, where sound servers listen
        std::string pipeWireRemote;   // the PipeWire server's socket name or path
        std::string pulseServer;      // a PulseAudio server named outright
        std::string deviceDirectory;  // the sound cards' device nodes

        // This process's: its environment variables and the system's device folder.
        static Places ofThisProcess();
    };

    static constexpr const char* kNoOutputLogLine = "Audio: no audio output on this machine; videos play silently";

    explicit AudioOutput(Places places = Places::ofThisProcess());

    // The output of the current environment.
    static AudioOutput& shared();

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    // Whether a player made now plays its sound on the machine's output: allowed and present.
    // The machine is looked at on the first call while allowed; later calls keep that answer.
    bool playsSound();

    static bool hasOutput(const Places& places);

private:
    Places m_places;
    bool m_enabled = false;
    std::optional<bool> m_present;
};

} // namespace kit
