#include "platform/kit/PhotoLibraryChange.h"

#include "platform/foundation/FileUtil.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageEncoder.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace kit {

namespace fs = std::filesystem;

// What a change has done so far, so a failure can take it back.
struct PhotoLibraryChange::Applied {
    std::vector<fs::path> files;
    std::vector<fs::path> folders;

    void undo() const
    {
        std::error_code ignored;
        for (const auto& file : files) fs::remove(file, ignored);
        // Only folders this change made, and only while empty: nothing else is ever removed.
        for (auto it = folders.rbegin(); it != folders.rend(); ++it) fs::remove(*it, ignored);
    }
};

namespace {

// "IMG_20261214_153012", in local time, as cameras name their pictures.
std::string nameStem()
{
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "IMG_%Y%m%d_%H%M%S", &local);
    return text;
}

std::string describe(const std::string& what, const std::error_code& error) { return what + ": " + error.message(); }

} // namespace

void PhotoLibraryChange::AlbumRequest::addAssets(const std::vector<PhotoAssetPlaceholder>& assets)
{
    for (const auto& asset : assets) m_assets.push_back(asset.localIdentifier);
}

PhotoLibraryChange::AlbumRequest& PhotoLibraryChange::changeRequestForAlbum(const PhotoAlbum& album)
{
    AlbumRequest& request = m_albums.emplace_back();
    request.m_title = album.localizedTitle;
    request.m_folder = album.folder;
    return request;
}

PhotoLibraryChange::AlbumRequest& PhotoLibraryChange::creationRequestForAlbumWithTitle(const std::string& title)
{
    AlbumRequest& request = m_albums.emplace_back();
    request.m_title = title;
    return request;
}

PhotoLibraryChange::AssetRequest& PhotoLibraryChange::creationRequestForAssetFromImage(
    std::shared_ptr<const ui::Image> image)
{
    AssetRequest& request = m_assets.emplace_back();
    request.m_identifier = static_cast<int>(m_assets.size());
    request.m_image = std::move(image);
    return request;
}

bool PhotoLibraryChange::isValidAlbumTitle(const std::string& title)
{
    return !title.empty() && title != "." && title != ".." && title.find('/') == std::string::npos &&
           title.find('\0') == std::string::npos;
}

std::optional<std::string> PhotoLibraryChange::apply(const fs::path& pictures)
{
    Applied applied;
    std::error_code ec;
    fs::create_directories(pictures, ec);
    if (ec) return describe("cannot make the pictures folder " + pictures.string(), ec);
    for (auto& album : m_albums) {
        if (auto error = prepareAlbum(album, pictures, applied)) {
            applied.undo();
            return error;
        }
    }
    for (const auto& asset : m_assets) {
        if (auto error = writeAsset(asset, pictures, applied)) {
            applied.undo();
            return error;
        }
    }
    return std::nullopt;
}

std::optional<std::string> PhotoLibraryChange::prepareAlbum(AlbumRequest& album, const fs::path& pictures,
                                                            Applied& applied)
{
    std::error_code ec;
    if (!album.m_folder.empty()) {
        if (fs::is_directory(album.m_folder, ec)) return std::nullopt;
        return "the album \"" + album.m_title + "\" no longer exists";
    }
    if (!isValidAlbumTitle(album.m_title)) return "\"" + album.m_title + "\" cannot be an album title";
    album.m_folder = pictures / album.m_title;
    // A folder of that name that appeared meanwhile is the album the person sees under it.
    bool made = fs::create_directory(album.m_folder, ec);
    if (ec) return describe("cannot make the album \"" + album.m_title + "\"", ec);
    if (made) applied.folders.push_back(album.m_folder);
    if (!fs::is_directory(album.m_folder, ec)) return "\"" + album.m_title + "\" is in the way of the album";
    return std::nullopt;
}

std::optional<std::string> PhotoLibraryChange::writeAsset(const AssetRequest& asset, const fs::path& pictures,
                                                          Applied& applied)
{
    if (!asset.m_image) return "no image to save";
    std::string encodeError;
    auto png = ui::ImageEncoder::encodePng(*asset.m_image, &encodeError);
    if (!png) return "cannot encode the image: " + encodeError;
    std::vector<fs::path> folders;
    for (const auto& album : m_albums) {
        if (std::find(album.m_assets.begin(), album.m_assets.end(), asset.m_identifier) != album.m_assets.end()) {
            folders.push_back(album.m_folder);
        }
    }
    if (folders.empty()) folders.push_back(pictures);
    for (const auto& folder : folders) {
        if (auto error = writeImageFile(*png, folder, applied)) return error;
    }
    return std::nullopt;
}

std::optional<std::string> PhotoLibraryChange::writeImageFile(const std::string& png, const fs::path& folder,
                                                              Applied& applied)
{
    std::string stem = nameStem();
    for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
        fs::path file = folder / (attempt == 1 ? stem + ".png" : stem + "_" + std::to_string(attempt) + ".png");
        std::error_code error = foundation::writeNewFileAtomically(file, png);
        if (!error) {
            applied.files.push_back(file);
            return std::nullopt;
        }
        if (error != std::errc::file_exists) return describe("cannot write " + file.string(), error);
    }
    return "no free file name in " + folder.string();
}

} // namespace kit
