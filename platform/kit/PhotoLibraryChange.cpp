/*
 * Carries out a photo-library change as files: the request methods only record albums and assets
 * in two deques, and apply later makes the album folders, then writes each asset into every album
 * folder that named it. Each asset gets a placeholder identifier equal to its 1-based place in
 * m_assets, which album requests store and writeAsset matches. Every file and folder made is
 * logged in an Applied record, so the first failure removes them all before its message is
 * returned. Files are named from the current second, with a numeric suffix tried until a name is
 * free.
 */
#include "platform/kit/PhotoLibraryChange.h"

#include "platform/foundation/FileUtil.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageDecoder.h"
#include "platform/ui/ImageEncoder.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <fstream>

namespace kit {

namespace fs = std::filesystem;

// What a change has done so far, so a failure can take it back.
struct PhotoLibraryChange::Applied {
    // Files written and folders made, in the order they were made.
    std::vector<fs::path> files;
    std::vector<fs::path> folders;

    void undo() const
    {
        std::error_code ignored;
        // Errors are ignored, so one failed removal does not stop the rest.
        for (const auto& file : files) fs::remove(file, ignored);
        // Only folders this change made, and only while empty: nothing else is ever removed.
        for (auto it = folders.rbegin(); it != folders.rend(); ++it) fs::remove(*it, ignored);
    }
};

namespace {

// "IMG_20261214_153012", in local time, as cameras name their pictures.
std::string nameStem()
{
    // Second resolution: assets saved within one second share a stem, and writeAssetFile separates
    // them with _2, _3, ...
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "IMG_%Y%m%d_%H%M%S", &local);
    return text;
}

std::string describe(const std::string& what, const std::error_code& error) { return what + ": " + error.message(); }

constexpr std::string_view kNamePrefix = "IMG_";
// The formats a file asset may hold; isAssetFileName accepts exactly these extensions too, so
// leftovers of any saved format are recognised.
constexpr std::array<std::pair<ui::ImageDecoder::Format, const char*>, 3> kExtensions = {{
    {ui::ImageDecoder::Format::Jpeg, ".jpg"},
    {ui::ImageDecoder::Format::Png, ".png"},
    {ui::ImageDecoder::Format::WebP, ".webp"},
}};

// The extension of the picture a file holds, from its first bytes; nothing for anything else.
std::optional<std::string> pictureExtension(const fs::path& file)
{
    // Only the first 12 bytes are read; a shorter or unreadable file leaves fewer, down to none,
    // for the sniffer.
    std::string head(12, '\0');
    std::ifstream in(file, std::ios::binary);
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // gcount is how many bytes the read really got.
    head.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    auto format = ui::ImageDecoder::sniff(head);
    for (const auto& [known, extension] : kExtensions) {
        // The extension follows the bytes, not the file's own name: a PNG named photo.jpg is saved
        // as .png.
        if (known == format) return std::string(extension);
    }
    return std::nullopt;
}

bool allDigits(std::string_view text, std::size_t length)
{
    // False also when text is shorter than length.
    return text.size() >= length && text.substr(0, length).find_first_not_of("0123456789") == std::string_view::npos;
}

} // namespace

void PhotoLibraryChange::AlbumRequest::addAssets(const std::vector<PhotoAssetPlaceholder>& assets)
{
    // Only the identifiers are kept; they match assets of this same change only.
    for (const auto& asset : assets) m_assets.push_back(asset.localIdentifier);
}

PhotoLibraryChange::AlbumRequest& PhotoLibraryChange::changeRequestForAlbum(const PhotoAlbum& album)
{
    // m_albums is a deque, so the returned reference survives later requests.
    AlbumRequest& request = m_albums.emplace_back();
    request.m_title = album.localizedTitle;
    // A non-empty folder marks an album that already exists; prepareAlbum then only checks it.
    request.m_folder = album.folder;
    return request;
}

PhotoLibraryChange::AlbumRequest& PhotoLibraryChange::creationRequestForAlbumWithTitle(const std::string& title)
{
    AlbumRequest& request = m_albums.emplace_back();
    // The folder stays empty until prepareAlbum places it under the pictures folder.
    request.m_title = title;
    return request;
}

PhotoLibraryChange::AssetRequest& PhotoLibraryChange::creationRequestForAssetFromImage(
    std::shared_ptr<const ui::Image> image)
{
    AssetRequest& request = m_assets.emplace_back();
    // The size after the insert: the first asset gets 1, the second 2, so no asset has the
    // placeholder default -1.
    request.m_identifier = static_cast<int>(m_assets.size());
    request.m_image = std::move(image);
    return request;
}

PhotoLibraryChange::AssetRequest& PhotoLibraryChange::creationRequestForAssetFromImageAtFileURL(const fs::path& file)
{
    AssetRequest& request = m_assets.emplace_back();
    request.m_identifier = static_cast<int>(m_assets.size());
    request.m_file = file;
    return request;
}

bool PhotoLibraryChange::isAssetFileName(std::string_view name)
{
    // "IMG_", eight digits of the date, "_", six of the time, then "_<n>" or nothing.
    if (!name.starts_with(kNamePrefix)) return false;
    // After the prefix comes 8 digits, '_', 6 digits; e.g. "IMG_" + 8 digits + "_" + 6 digits +
    // "_12.jpg" leaves "_12.jpg" once those 15 characters are dropped.
    name.remove_prefix(kNamePrefix.size());
    if (!allDigits(name, 8) || name.size() < 9 || name[8] != '_' || !allDigits(name.substr(9), 6)) return false;
    name.remove_prefix(15);
    if (name.starts_with('_')) {
        std::size_t digits = name.find_first_not_of("0123456789", 1);
        // digits == 1 is a bare "_" with no number; npos is a number with no extension after it.
        if (digits == 1 || digits == std::string_view::npos) return false;
        name.remove_prefix(digits);
    }
    // What is left must equal one of the extensions exactly, so ".PNG" or ".jpeg" fail.
    return std::any_of(kExtensions.begin(), kExtensions.end(),
                       [name](const auto& known) { return name == known.second; });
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
    // The pictures folder is not recorded in applied, so an undo leaves it even when it was made
    // here.
    fs::create_directories(pictures, ec);
    if (ec) return describe("cannot make the pictures folder " + pictures.string(), ec);
    // Albums first, so every album's m_folder is set and exists before assets are written into it.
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
        // An existing album is only checked, never made again.
        if (fs::is_directory(album.m_folder, ec)) return std::nullopt;
        return "the album \"" + album.m_title + "\" no longer exists";
    }
    if (!isValidAlbumTitle(album.m_title)) return "\"" + album.m_title + "\" cannot be an album title";
    // Stored on the request, so writeAsset later finds the folder of a new album.
    album.m_folder = pictures / album.m_title;
    // A folder of that name that appeared meanwhile is the album the person sees under it.
    bool made = fs::create_directory(album.m_folder, ec);
    if (ec) return describe("cannot make the album \"" + album.m_title + "\"", ec);
    // Only a folder made here is undone; one that was already there stays.
    if (made) applied.folders.push_back(album.m_folder);
    if (!fs::is_directory(album.m_folder, ec)) return "\"" + album.m_title + "\" is in the way of the album";
    return std::nullopt;
}

std::optional<std::string> PhotoLibraryChange::writeAsset(const AssetRequest& asset, const fs::path& pictures,
                                                          Applied& applied)
{
    FileWriter write;
    std::string extension;
    std::optional<std::string> png;
    // A file asset is copied unchanged, with the extension taken from its first bytes.
    if (!asset.m_file.empty()) {
        auto found = pictureExtension(asset.m_file);
        if (!found) return asset.m_file.string() + " holds no picture";
        extension = *found;
        write = [source = asset.m_file](const fs::path& file) { return foundation::copyToNewFileAtomically(source, file); };
    } else {
        if (!asset.m_image) return "no image to save";
        std::string encodeError;
        // Encoded once; the same bytes go to every folder.
        png = ui::ImageEncoder::encodePng(*asset.m_image, &encodeError);
        if (!png) return "cannot encode the image: " + encodeError;
        extension = ".png";
        // Captured by reference: png lives until this function returns, after every write.
        write = [&png](const fs::path& file) { return foundation::writeNewFileAtomically(file, *png); };
    }
    std::vector<fs::path> folders;
    // Each album request that added this asset's identifier gives a folder; the same album
    // requested twice gets two copies.
    for (const auto& album : m_albums) {
        if (std::find(album.m_assets.begin(), album.m_assets.end(), asset.m_identifier) != album.m_assets.end()) {
            folders.push_back(album.m_folder);
        }
    }
    // No album took it, so the asset goes straight into the pictures folder.
    if (folders.empty()) folders.push_back(pictures);
    for (const auto& folder : folders) {
        // Files already written for this asset stay in applied, so apply's undo removes them too.
        if (auto error = writeAssetFile(write, extension, folder, applied)) return error;
    }
    return std::nullopt;
}

std::optional<std::string> PhotoLibraryChange::writeAssetFile(const FileWriter& write, const std::string& extension,
                                                              const fs::path& folder, Applied& applied)
{
    // One stem per folder, taken once, so every attempt differs only in its suffix.
    std::string stem = nameStem();
    for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
        // Attempt 1 is stem.png, attempt 2 stem_2.png, and so on up to stem_1000.png.
        fs::path file = folder / (attempt == 1 ? stem + extension : stem + "_" + std::to_string(attempt) + extension);
        std::error_code error = write(file);
        if (!error) {
            applied.files.push_back(file);
            return std::nullopt;
        }
        // Only a taken name moves on to the next attempt; any other error ends the change.
        if (error != std::errc::file_exists) return describe("cannot write " + file.string(), error);
    }
    return "no free file name in " + folder.string();
}

} // namespace kit
