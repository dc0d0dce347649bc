#pragma once

#include "platform/foundation/GlobalQueue.h"
#include "platform/kit/PhotoLibraryChange.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace foundation {
class Environment;
}

namespace ui {
class AlertController;
}

namespace kit {

// Whether the app may add to the user's photo library.
enum class PhotoAuthorizationStatus : int { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

// The user's photo library on this desktop: the pictures folder (the XDG pictures directory,
// else ~/Pictures; the setting "picturesDirectory" moves it), whose subfolders are the user
// albums and whose image files are the assets. The person's answer to the access prompt is
// kept in the app's home; the setting "photoLibraryAccess" (denied, restricted, authorized)
// stands in for the system settings' switch. Authorization answers and change completions
// run on the library's own queue, never on the main thread.
class PhotoLibrary {
public:
    static constexpr const char* kPicturesDirectorySetting = "picturesDirectory";
    static constexpr const char* kAccessSetting = "photoLibraryAccess";
    static constexpr const char* kAuthorizationFile = "PhotoLibraryAccess.json";
    static constexpr const char* kPromptTitle = "是否允许访问您的照片？";
    static constexpr const char* kPromptMessage = "允许后可将图片保存到您的相册。";
    static constexpr const char* kDenyTitle = "不允许";
    static constexpr const char* kAllowTitle = "好";

    using AuthorizationHandler = std::function<void(PhotoAuthorizationStatus status)>;
    using ChangeBlock = std::function<void(PhotoLibraryChange& change)>;
    // `error` describes what went wrong; success is false whenever there is one.
    using Completion = std::function<void(bool success, const std::optional<std::string>& error)>;

    static PhotoLibrary& shared();

    static PhotoAuthorizationStatus authorizationStatus();
    // While the status is not determined, asks the person with an alert over the key window's
    // visible screen and keeps the answer; otherwise answers the status as it is. The handler
    // runs on the library's queue. With no screen to ask from, the answer is NotDetermined.
    void requestAuthorization(AuthorizationHandler handler);

    static std::filesystem::path picturesDirectory();
    // The user albums, ordered by folder name (hidden folders are not albums).
    static std::vector<PhotoAlbum> fetchUserAlbums();

    // Runs the block on the library's queue, carries out what it asked for and then calls the
    // completion there. Nothing changes while access is not authorized.
    void performChanges(ChangeBlock changes, Completion completion);

    // Removes what saves killed mid-write left in the pictures folder and its albums: the
    // temporary files of the library's own asset names, of processes no longer running, and
    // nothing else of the person's. On the library's queue, so that a start does not wait.
    void removeLeftovers();

    // The library's queue has nothing queued or running (tests wait for this, bounded).
    bool isIdle() const { return m_queue.isIdle(); }
    void waitIdle() { m_queue.waitIdle(); }

private:
    friend class foundation::Environment; // the one maker of the shared PhotoLibrary
    PhotoLibrary() = default;

    static std::vector<PhotoAlbum> albumsIn(const std::filesystem::path& pictures);
    static std::optional<PhotoAuthorizationStatus> storedStatus();
    static void storeStatus(PhotoAuthorizationStatus status);
    void askPerson();
    void answerPending(PhotoAuthorizationStatus status);

    // One worker thread: a pool of one runs its work in order.
    foundation::GlobalQueue m_queue{1};
    // Handlers waiting for the prompt's answer, and the prompt (main thread only).
    std::vector<AuthorizationHandler> m_pending;
    std::weak_ptr<ui::AlertController> m_prompt;
};

} // namespace kit
