#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace ui {
class Image;
}

namespace kit {

// A user album of the photo library: a folder in the pictures directory, titled by its name.
struct PhotoAlbum {
    std::string localizedTitle;
    std::filesystem::path folder;
};

// Stands for an asset that a change will create, so that album requests of the same change
// can take it before it exists.
struct PhotoAssetPlaceholder {
    int localIdentifier = -1;
};

// The requests of one photo-library change, made inside the change block and carried out
// together afterwards: everything happens, or nothing stays behind. An asset is an image file
// in each album that added it (in the pictures folder itself when no album did), named by
// the library ("IMG_<date>_<time>", see isAssetFileName) and never written over an existing
// file: a picture file keeps its bytes and its format (JPEG, PNG or WebP), so nothing of its
// resolution is lost; an image in memory is stored as PNG.
class PhotoLibraryChange {
public:
    class AlbumRequest {
    public:
        void addAssets(const std::vector<PhotoAssetPlaceholder>& assets);

    private:
        friend class PhotoLibraryChange;
        std::string m_title;
        std::filesystem::path m_folder; // empty for an album this change creates
        std::vector<int> m_assets;
    };

    class AssetRequest {
    public:
        PhotoAssetPlaceholder placeholderForCreatedAsset() const { return {m_identifier}; }

    private:
        friend class PhotoLibraryChange;
        int m_identifier = -1;
        std::shared_ptr<const ui::Image> m_image;
        std::filesystem::path m_file;
    };

    static constexpr int kMaxNameAttempts = 1000;

    // The requests stay valid for the change's lifetime.
    AlbumRequest& changeRequestForAlbum(const PhotoAlbum& album);
    AlbumRequest& creationRequestForAlbumWithTitle(const std::string& title);
    AssetRequest& creationRequestForAssetFromImage(std::shared_ptr<const ui::Image> image);
    // The picture in the file, copied as it is, a block at a time; anything but a JPEG, PNG or
    // WebP file fails the change.
    AssetRequest& creationRequestForAssetFromImageAtFileURL(const std::filesystem::path& file);

    // Carries the requests out below the pictures folder (made when missing). Returns what
    // went wrong, after undoing what was done, or nothing on success.
    std::optional<std::string> apply(const std::filesystem::path& pictures);

    // Whether a title can name an album folder: not empty, one path component.
    static bool isValidAlbumTitle(const std::string& title);
    // Whether a file name is one the library gives an asset: "IMG_20261214_153012.png", with
    // "_2", "_3", ... before the extension when several are saved within a second.
    static bool isAssetFileName(std::string_view name);

private:
    struct Applied;

    std::optional<std::string> prepareAlbum(AlbumRequest& album, const std::filesystem::path& pictures,
                                            Applied& applied);
    std::optional<std::string> writeAsset(const AssetRequest& asset, const std::filesystem::path& pictures,
                                          Applied& applied);
    using FileWriter = std::function<std::error_code(const std::filesystem::path& file)>;
    static std::optional<std::string> writeAssetFile(const FileWriter& write, const std::string& extension,
                                                     const std::filesystem::path& folder, Applied& applied);

    std::deque<AlbumRequest> m_albums;
    std::deque<AssetRequest> m_assets;
};

} // namespace kit
