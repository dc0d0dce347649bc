#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kit {
struct PhotoAlbum;
}

// Saves one picture into a user album of the photo library, asking for access the first time,
// finding the album by its title or making it, and reports the outcome in the progress
// indicator. The picture is a file of its bytes as they were downloaded, so the album receives
// it whole, at its full resolution, whatever size it is shown at. Class operations only;
// nothing is kept between calls.
class LKSavePhotoManager {
public:
    static constexpr const char* kDeniedMessage = "请在设置界面, 授权访问相册";
    static constexpr const char* kSavedMessage = "保存成功";
    static constexpr const char* kFailedMessage = "保存失败";
    static constexpr double kResultSeconds = 2.0;

    LKSavePhotoManager() = delete;

    // The entry: checks or requests access, then saves, or tells the person to allow access.
    static void saveImage(const std::filesystem::path& picture, const std::string& assetCollectionName);
    // Adds the picture to the album in one change of the photo library and reports the outcome.
    static void saveImageToCollection(const std::filesystem::path& picture, const std::string& collectionName);
    // The first user album whose title contains `title` (exact characters), or none.
    static std::optional<kit::PhotoAlbum> getCurrentPhotoCollectionWithTitle(const std::string& title);
    // Shows "保存成功" or "保存失败" and takes it away 2 s later (any thread).
    static void showResult(bool saved);
};
