/*
 * Checks how kit::AudioOutput decides whether a machine has somewhere to send sound. Each case
 * builds a throwaway folder tree with a runtime folder and a device folder, and passes those paths
 * in a Places value. The table-driven case varies which files exist and which server names are
 * set. A separate case checks that playsSound needs both setEnabled(true) and a present output.
 */
#include "platform/kit/AudioOutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A made-up machine in a temporary folder: a runtime folder and a device folder holding the files
// a case names.
class MachineFolder {
public:
    MachineFolder()
    {
        std::random_device random;
        // Two random draws joined into the folder name keep concurrent or repeated runs from
        // sharing a tree and seeing each other's files.
        m_root = fs::temp_directory_path() / ("lumeko-audio-" + std::to_string(random()) + std::to_string(random()));
        fs::create_directories(m_root / "run");
        fs::create_directories(m_root / "dev");
    }
    ~MachineFolder()
    {
        std::error_code error;
        // The error_code overload keeps a failed removal from throwing out of a destructor.
        fs::remove_all(m_root, error);
    }
    MachineFolder(const MachineFolder&) = delete;
    MachineFolder& operator=(const MachineFolder&) = delete;

    void add(const std::string& relative)
    {
        fs::path path = m_root / relative;
        // Parents are made first so nested names such as run/pulse/native can be created.
        fs::create_directories(path.parent_path());
        // Writing a single newline is enough to make the file exist on disk.
        std::ofstream(path).put('\n');
    }
    const fs::path& root() const { return m_root; }

private:
    fs::path m_root;
};

TEST(AudioOutputTest, AnOutputIsASoundServerOrAPlaybackDevice)
{
    struct Case {
        const char* what;
        std::vector<std::string> files; // under the machine's folder
        std::string pipeWireRemote;     // "@" stands for the machine's folder
        std::string pulseServer;
        bool hasOutput;
    };
    // Control, capture and timer nodes alone expect no output, while any pcm…p node expects one. A
    // named Pulse server expects output without any file.
    const Case cases[] = {
        {"nothing at all", {}, "", "", false},
        {"a card with only control and capture nodes", {"dev/controlC0", "dev/pcmC0D0c", "dev/timer"}, "", "", false},
        {"a card's playback node", {"dev/controlC0", "dev/pcmC0D0p"}, "", "", true},
        {"a second card's playback node", {"dev/pcmC1D3p"}, "", "", true},
        {"the PipeWire server's socket", {"run/pipewire-0"}, "", "", true},
        {"the PulseAudio server's socket", {"run/pulse/native"}, "", "", true},
        {"PipeWire named by another name that is there", {"run/studio"}, "studio", "", true},
        {"PipeWire named by a path that is not there", {}, "@/run/gone", "", false},
        {"PipeWire named by a path that is there", {"run/elsewhere"}, "@/run/elsewhere", "", true},
        {"a PulseAudio server named outright", {}, "", "tcp:127.0.0.1:4713", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MachineFolder machine;
        for (const auto& file : c.files) machine.add(file);
        std::string remote = c.pipeWireRemote;
        // For example, "@/run/gone" becomes "<root>/run/gone", a path inside this case's own tree
        // that was never created.
        if (!remote.empty() && remote[0] == '@') remote = machine.root().string() + remote.substr(1);
        // The fields are positional: runtime folder, PipeWire remote, Pulse server, then device
        // folder.
        kit::AudioOutput::Places places{(machine.root() / "run").string(), remote, c.pulseServer,
                                        (machine.root() / "dev").string()};
        EXPECT_EQ(kit::AudioOutput::hasOutput(places), c.hasOutput);
    }
}

TEST(AudioOutputTest, NoRuntimeFolderAndNoDeviceFolderIsNoOutput)
{
    // An empty runtime folder and a device path that does not exist must both count as absent.
    EXPECT_FALSE(kit::AudioOutput::hasOutput({"", "", "", "/nonexistent/lumeko/snd"}));
}

TEST(AudioOutputTest, SoundIsPlayedOnlyWhereAllowedAndPresent)
{
    MachineFolder machine;
    // One playback node makes an output present, so only the enabled flag decides the results
    // below.
    machine.add("dev/pcmC0D0p");
    kit::AudioOutput::Places present{"", "", "", (machine.root() / "dev").string()};
    kit::AudioOutput output(present);
    EXPECT_FALSE(output.playsSound()) << "not allowed yet";
    output.setEnabled(true);
    EXPECT_TRUE(output.playsSound());
    output.setEnabled(false);
    EXPECT_FALSE(output.playsSound());
}

} // namespace
