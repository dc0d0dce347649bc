#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace contentserver {

// The short video files behind every video URL of the catalogue: a handful of phone-sized clips with
// a moving picture and a tone, each made once with ffmpeg into a folder and reused by later starts.
// Many catalogue videos share one clip; the catalogue's durations are the clips' durations.
class VideoClips {
public:
    static constexpr int kClipCount = 4;
    static constexpr int kWidth = 384;
    static constexpr int kHeight = 216;

    // Whole seconds each clip lasts.
    static constexpr int durationOf(int clip) { return 4 + clip % kClipCount; }
    static constexpr int clipForGameVideo(int id) { return (id % kClipCount + kClipCount) % kClipCount; }
    static constexpr int clipForEpisode(int episodeId) { return (episodeId / 7 % kClipCount + kClipCount) % kClipCount; }

    // Where the clips are kept when no folder is given: $LUMEKO_VIDEO_CACHE, else the user's cache
    // folder ($XDG_CACHE_HOME or ~/.cache) under "lumeko-content-server/videos".
    static std::filesystem::path defaultDirectory();

    explicit VideoClips(std::filesystem::path directory);

    // The MP4 bytes of a clip, made first if the folder does not hold it yet; null when ffmpeg is
    // missing or fails. Safe to call from several server threads at once.
    std::shared_ptr<const std::string> bytes(int clip);

    // The file a clip is kept in.
    std::filesystem::path pathOf(int clip) const;

private:
    struct Slot {
        std::mutex mutex;
        std::shared_ptr<const std::string> bytes;
        bool failed = false;
    };

    bool make(int clip, const std::filesystem::path& target) const;

    std::filesystem::path m_directory;
    std::array<Slot, kClipCount> m_slots;
};

} // namespace contentserver
