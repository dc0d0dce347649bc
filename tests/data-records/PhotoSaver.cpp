// A child for the kill test: saves one picture file into the album "漫画壁纸" of a pictures folder
// again and again, as the wallpaper browser saves, and after each save has ended prints one
// acknowledgement line, so that every save it acknowledged before a kill must be in the album.
//
//     photo-saver <home> <pictures folder> <picture file>
//
// Lines: "s <count>" once <count> saves have ended. It never ends by itself.

#include "platform/foundation/Environment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Settings.h"
#include "platform/kit/PhotoLibrary.h"

#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

#include <unistd.h>

namespace {

constexpr const char* kAlbum = "漫画壁纸";

void acknowledge(const std::string& line)
{
    std::string text = line + "\n";
    // Unbuffered: a line the parent reads is a save that ended.
    if (::write(STDOUT_FILENO, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::_Exit(1);
}

// Saves the picture into the album, made by the first save, and waits for the library to end.
bool save(const std::string& picture)
{
    std::mutex mutex;
    std::condition_variable ended;
    std::optional<bool> saved;
    kit::PhotoLibrary::shared().performChanges(
        [&picture](kit::PhotoLibraryChange& change) {
            auto albums = kit::PhotoLibrary::fetchUserAlbums();
            auto& album = albums.empty() ? change.creationRequestForAlbumWithTitle(kAlbum)
                                         : change.changeRequestForAlbum(albums.front());
            album.addAssets({change.creationRequestForAssetFromImageAtFileURL(picture).placeholderForCreatedAsset()});
        },
        [&](bool success, const std::optional<std::string>&) {
            std::lock_guard lock(mutex);
            saved = success;
            ended.notify_one();
        });
    std::unique_lock lock(mutex);
    ended.wait(lock, [&saved] { return saved.has_value(); });
    return *saved;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) return 2;
    foundation::Environment::install(std::make_shared<foundation::Environment>());
    foundation::RunLoop::main(); // this thread is the main thread
    foundation::Sandbox::setHome(argv[1]);
    foundation::Sandbox::ensureDirectories();
    auto& settings = foundation::Settings::shared();
    settings.set(kit::PhotoLibrary::kPicturesDirectorySetting, argv[2]);
    settings.set(kit::PhotoLibrary::kAccessSetting, "authorized");
    for (long count = 1;; ++count) {
        if (!save(argv[3])) return 3;
        acknowledge("s " + std::to_string(count));
    }
}
