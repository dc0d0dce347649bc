#include "news/LKSavePhotoManager.h"

#include "platform/foundation/RunLoop.h"
#include "platform/kit/PhotoLibrary.h"
#include "platform/kit/ProgressHUD.h"

void LKSavePhotoManager::saveImage(const std::filesystem::path& picture, const std::string& assetCollectionName)
{
    auto& library = kit::PhotoLibrary::shared();
    switch (kit::PhotoLibrary::authorizationStatus()) {
    case kit::PhotoAuthorizationStatus::NotDetermined:
        // A person who declines hears nothing more.
        library.requestAuthorization([picture, assetCollectionName](kit::PhotoAuthorizationStatus status) {
            if (status == kit::PhotoAuthorizationStatus::Authorized) saveImageToCollection(picture, assetCollectionName);
        });
        break;
    case kit::PhotoAuthorizationStatus::Authorized:
        saveImageToCollection(picture, assetCollectionName);
        break;
    default:
        // Stays up until the next message replaces it or the screen goes.
        kit::ProgressHUD::shared()->showStatus(kDeniedMessage);
        break;
    }
}

void LKSavePhotoManager::saveImageToCollection(const std::filesystem::path& picture, const std::string& collectionName)
{
    kit::PhotoLibrary::shared().performChanges(
        [picture, collectionName](kit::PhotoLibraryChange& change) {
            auto album = getCurrentPhotoCollectionWithTitle(collectionName);
            auto& albumRequest = album ? change.changeRequestForAlbum(*album)
                                       : change.creationRequestForAlbumWithTitle(collectionName);
            auto& assetRequest = change.creationRequestForAssetFromImageAtFileURL(picture);
            albumRequest.addAssets({assetRequest.placeholderForCreatedAsset()});
        },
        [](bool success, const std::optional<std::string>& error) {
            // Saved only when the library says so and names no error.
            showResult(success && !error);
        });
}

std::optional<kit::PhotoAlbum> LKSavePhotoManager::getCurrentPhotoCollectionWithTitle(const std::string& title)
{
    for (auto& album : kit::PhotoLibrary::fetchUserAlbums()) {
        if (album.localizedTitle.find(title) != std::string::npos) return album;
    }
    return std::nullopt;
}

void LKSavePhotoManager::showResult(bool saved)
{
    auto hud = kit::ProgressHUD::shared();
    if (saved) {
        hud->showSuccess(kSavedMessage);
    } else {
        hud->showError(kFailedMessage);
    }
    // Posted from the library's queue: the 2 s count from when the main queue takes it up,
    // after the message it ends is on screen.
    foundation::RunLoop::main().post([] {
        foundation::RunLoop::main().postDelayed(kResultSeconds, [] { kit::ProgressHUD::shared()->dismiss(); });
    });
}
