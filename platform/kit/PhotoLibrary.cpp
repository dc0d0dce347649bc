/*
 * Backs the photo library with plain files: the access answer is a small JSON file in the app's
 * preferences folder, the library is the pictures folder found from a setting, user-dirs.dirs or
 * HOME, and its albums are that folder's subfolders. Status reads take the setting first, then the
 * stored file. A request that still finds NotDetermined moves to the main thread, queues its
 * handler in m_pending and shows at most one alert, whose buttons store the answer and release
 * every queued handler. Handlers, change blocks and leftover cleanup all run on m_queue, after the
 * caller's thread has read the status and folder they use.
 */
#include "platform/kit/PhotoLibrary.h"

#include "platform/foundation/Environment.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Window.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace kit {

namespace fs = std::filesystem;

namespace {

// The one key of the stored JSON object, e.g. {"authorization": "denied"}.
constexpr const char* kStatusKey = "authorization";

// Both directions of the name mapping use this table, so a name written through nameOf reads back
// through statusNamed as the same status.
constexpr std::array<std::pair<PhotoAuthorizationStatus, const char*>, 4> kStatusNames = {{
    {PhotoAuthorizationStatus::NotDetermined, "notDetermined"},
    {PhotoAuthorizationStatus::Restricted, "restricted"},
    {PhotoAuthorizationStatus::Denied, "denied"},
    {PhotoAuthorizationStatus::Authorized, "authorized"},
}};

// An exact, case-sensitive match; any other text, the empty string included, gives nothing.
std::optional<PhotoAuthorizationStatus> statusNamed(const std::string& name)
{
    for (const auto& [status, text] : kStatusNames) {
        if (name == text) return status;
    }
    return std::nullopt;
}

const char* nameOf(PhotoAuthorizationStatus status)
{
    for (const auto& [known, text] : kStatusNames) {
        if (known == status) return text;
    }
    // A value outside the table's four is stored as notDetermined.
    return "notDetermined";
}

fs::path authorizationFile() { return foundation::Sandbox::preferencesDirectory() / PhotoLibrary::kAuthorizationFile; }

// An unset variable gives an empty path, which the callers treat as no value.
fs::path environmentPath(const char* name)
{
    const char* value = std::getenv(name);
    return value ? fs::path(value) : fs::path();
}

// One value of user-dirs.dirs: "$HOME/Pictures" or an absolute path in double quotes, with
// backslash escapes. Anything else is not a directory this file may name.
std::optional<fs::path> userDirValue(const std::string& quoted, const fs::path& home)
{
    // Too short or unquoted values are refused, e.g. $HOME/Pictures written without quotes.
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') return std::nullopt;
    std::string value;
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
        // A backslash drops out and keeps the next character as it is, so "a\"b" gives a"b; a
        // backslash right before the closing quote is kept itself.
        if (quoted[i] == '\\' && i + 2 < quoted.size()) ++i;
        value += quoted[i];
    }
    const std::string homeWord = "$HOME";
    // $HOME counts only as a whole word: "$HOME/Pictures" with home /home/u gives
    // /home/u/Pictures, "$HOME" alone gives /home/u, and "$HOMEX/p" falls through and is refused
    // as not absolute.
    if (value.rfind(homeWord, 0) == 0 && (value.size() == homeWord.size() || value[homeWord.size()] == '/')) {
        // Without a home, a $HOME value names nothing.
        if (home.empty()) return std::nullopt;
        std::string rest = value.substr(homeWord.size());
        return rest.empty() ? home : home / rest.substr(1);
    }
    if (!value.empty() && value.front() == '/') return fs::path(value);
    return std::nullopt;
}

// The pictures directory as xdg-user-dir would name it, read from the person's user-dirs.dirs.
std::optional<fs::path> xdgPicturesDirectory(const fs::path& home)
{
    fs::path config = environmentPath("XDG_CONFIG_HOME");
    // A relative or unset XDG_CONFIG_HOME falls back to ~/.config, which needs a home.
    if (!config.is_absolute()) config = home.empty() ? fs::path() : home / ".config";
    if (config.empty()) return std::nullopt;
    auto text = foundation::readFile(config / "user-dirs.dirs");
    if (!text) return std::nullopt;
    std::istringstream lines(*text);
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=";
    std::optional<fs::path> found;
    while (std::getline(lines, line)) {
        // Leading blanks go; comment lines and other keys then fail the prefix test below.
        line.erase(0, line.find_first_not_of(" \t"));
        if (line.rfind(key, 0) != 0) continue;
        std::string quoted = line.substr(key.size());
        // Trailing blanks and the CR of a CRLF file go, so the closing quote is the last
        // character.
        quoted.erase(quoted.find_last_not_of(" \t\r") + 1);
        // As in a shell, a later line wins.
        if (auto value = userDirValue(quoted, home)) found = value;
    }
    // A refused line leaves the value found earlier in place; no usable line gives nothing.
    return found;
}

} // namespace

PhotoLibrary& PhotoLibrary::shared()
{
    return *foundation::Environment::current().service<PhotoLibrary>();
}

PhotoAuthorizationStatus PhotoLibrary::authorizationStatus()
{
    // A non-empty setting overrides the stored answer; an unknown one is logged and then ignored.
    std::string forced = foundation::Settings::shared().value(kAccessSetting);
    if (!forced.empty()) {
        if (auto status = statusNamed(forced)) return *status;
        foundation::Log::format("photo library: unknown %s value \"%s\"", kAccessSetting, forced.c_str());
    }
    // Without a readable, well-formed stored answer the status is NotDetermined, which makes
    // requestAuthorization ask.
    return storedStatus().value_or(PhotoAuthorizationStatus::NotDetermined);
}

std::optional<PhotoAuthorizationStatus> PhotoLibrary::storedStatus()
{
    auto text = foundation::readFile(authorizationFile());
    if (!text) return std::nullopt;
    auto json = foundation::JsonText::parse(*text);
    // Anything but an object with a string under the key counts as no answer, and so does an
    // unknown name, through statusNamed.
    if (!json || !json->is_object() || !(*json)[kStatusKey].is_string()) return std::nullopt;
    return statusNamed((*json)[kStatusKey].get<std::string>());
}

void PhotoLibrary::storeStatus(PhotoAuthorizationStatus status)
{
    nlohmann::json json = {{kStatusKey, nameOf(status)}};
    std::error_code ec;
    // Errors here are ignored: if the folder is still missing, the write below fails and logs.
    fs::create_directories(authorizationFile().parent_path(), ec);
    if (!foundation::writeFileAtomically(authorizationFile(), foundation::JsonText::dump(json))) {
        foundation::Log::format("photo library: cannot keep the access answer in %s", authorizationFile().c_str());
    }
}

void PhotoLibrary::requestAuthorization(AuthorizationHandler handler)
{
    // Read on the caller's thread; a decided status answers without involving the main thread.
    PhotoAuthorizationStatus status = authorizationStatus();
    if (status != PhotoAuthorizationStatus::NotDetermined) {
        // Even an answer already known is delivered on m_queue, like the prompted ones.
        m_queue.async([handler = std::move(handler), status] { handler(status); });
        return;
    }
    auto ask = [this, handler = std::move(handler)] {
        m_pending.push_back(handler);
        askPerson();
    };
    // m_pending and m_prompt are only touched on the main thread.
    if (foundation::RunLoop::isMainThread()) {
        ask();
    } else {
        foundation::RunLoop::main().post(std::move(ask));
    }
}

void PhotoLibrary::askPerson()
{
    // One prompt at a time: a second request waits for the answer to the one on screen.
    if (auto shown = m_prompt.lock(); shown && shown->presentingViewController()) return;
    ui::Window* window = ui::Window::keyWindow();
    ui::ViewController* screen = window ? window->visibleViewController() : nullptr;
    if (!screen) {
        // Nobody to ask: every waiting handler gets NotDetermined and nothing is stored, so a
        // later request asks again.
        answerPending(PhotoAuthorizationStatus::NotDetermined);
        return;
    }
    auto prompt = ui::AlertController::make(std::string(kPromptTitle), std::string(kPromptMessage),
                                            ui::AlertControllerStyle::Alert);
    // Each button stores its answer, so later status reads skip the prompt, then releases every
    // handler queued while the alert was up.
    auto answer = [this](PhotoAuthorizationStatus status) {
        return [this, status](ui::AlertAction&) {
            storeStatus(status);
            answerPending(status);
        };
    };
    prompt->addAction(ui::AlertAction::make(kDenyTitle, ui::AlertActionStyle::Cancel,
                                            answer(PhotoAuthorizationStatus::Denied)));
    prompt->addAction(ui::AlertAction::make(kAllowTitle, ui::AlertActionStyle::Default,
                                            answer(PhotoAuthorizationStatus::Authorized)));
    // Only a weak reference: once the alert is dismissed and released, the check at the top lets
    // the next request show a new one.
    m_prompt = prompt;
    screen->presentViewController(prompt, true);
}

void PhotoLibrary::answerPending(PhotoAuthorizationStatus status)
{
    // The list is emptied before queuing, so each handler is answered once.
    auto handlers = std::exchange(m_pending, {});
    for (auto& handler : handlers) {
        m_queue.async([handler = std::move(handler), status] { handler(status); });
    }
}

fs::path PhotoLibrary::picturesDirectory()
{
    std::string chosen = foundation::Settings::shared().value(kPicturesDirectorySetting);
    // A set folder is taken as written, without checks.
    if (!chosen.empty()) return chosen;
    fs::path home = environmentPath("HOME");
    if (auto xdg = xdgPicturesDirectory(home)) return *xdg;
    // With HOME unset as well, this is the relative path Pictures.
    return home / "Pictures";
}

std::vector<PhotoAlbum> PhotoLibrary::fetchUserAlbums() { return albumsIn(picturesDirectory()); }

std::vector<PhotoAlbum> PhotoLibrary::albumsIn(const fs::path& pictures)
{
    std::vector<PhotoAlbum> albums;
    std::error_code ec;
    // A missing or unreadable folder, or an error mid-listing, ends the loop with the albums found
    // so far.
    for (fs::directory_iterator it(pictures, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::error_code typeError;
        // Hidden entries and anything that is not a folder (following symlinks) are skipped; a
        // type error counts as not a folder.
        if (name.empty() || name.front() == '.' || !it->is_directory(typeError)) continue;
        albums.push_back({name, it->path()});
    }
    // Byte-wise order of names, so case matters: "Zoo" sorts before "apple".
    std::sort(albums.begin(), albums.end(),
              [](const PhotoAlbum& a, const PhotoAlbum& b) { return a.localizedTitle < b.localizedTitle; });
    return albums;
}

void PhotoLibrary::performChanges(ChangeBlock changes, Completion completion)
{
    // Status and folder are read now, on the caller's thread; a later change of either does not
    // affect this change.
    bool allowed = authorizationStatus() == PhotoAuthorizationStatus::Authorized;
    fs::path pictures = picturesDirectory();
    m_queue.async([changes = std::move(changes), completion = std::move(completion), allowed, pictures] {
        // A refused change never runs the block.
        if (!allowed) {
            completion(false, std::string("access to the photo library is not authorized"));
            return;
        }
        PhotoLibraryChange change;
        changes(change);
        // apply has already undone its own partial work when it returns an error.
        std::optional<std::string> error = change.apply(pictures);
        if (error) foundation::Log::format("photo library: %s", error->c_str());
        completion(!error, error);
    });
}

void PhotoLibrary::removeLeftovers()
{
    fs::path pictures = picturesDirectory();
    // Only the path is captured; the queued work holds no reference to the library.
    m_queue.async([pictures] {
        // The pictures folder is the person's: only files named as the library names its assets.
        auto isAsset = [](std::string_view target) { return PhotoLibraryChange::isAssetFileName(target); };
        std::size_t removed = foundation::removeStaleTemporaries(pictures, isAsset);
        // Leftovers are counted across the pictures folder and every album folder found in it.
        for (const auto& album : albumsIn(pictures)) removed += foundation::removeStaleTemporaries(album.folder, isAsset);
        if (removed) foundation::Log::format("photo library: %zu files of saves that never ended removed", removed);
    });
}

} // namespace kit
