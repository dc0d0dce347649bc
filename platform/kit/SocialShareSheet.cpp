/*
 * Presents an action sheet of networks and, when one is chosen, keeps the share in a new folder of
 * the sandbox's outbox instead of sending it: a JSON description and, with an image, a PNG. The
 * work runs on the global queue with a copy of the shared share data taken on the main thread; the
 * result returns to the main run loop, where a status message shows and the delegate, if still
 * alive, is told. A failed write removes its folder, so the outbox holds only whole shares.
 */
#include "platform/kit/SocialShareSheet.h"

#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/kit/StatusPresenter.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageEncoder.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

namespace kit {

namespace {

namespace fs = std::filesystem;

// The time part of an outbox folder's name, in UTC to the millisecond, so folders sort by
// the moment they were made.
std::string timestamp()
{
    auto now = std::chrono::system_clock::now();
    // The milliseconds within the current second, which time_t drops; a moment 42 ms past 12:30:05
    // ends the name in "-123005-042".
    auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    // The reentrant gmtime_r is needed because this runs on the global queue.
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d-%03d", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

// A new folder for one share; two shares in the same millisecond get distinct folders.
std::optional<fs::path> makeShareFolder(SocialPlatform platform, std::string& error)
{
    std::error_code ec;
    fs::path outbox = SocialShareSheet::outboxDirectory();
    fs::create_directories(outbox, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    std::string base = timestamp() + "-" + SocialShareSheet::identifier(platform);
    // create_directory returns false with no error when the name exists; the next attempts add
    // "-2", "-3" and so on to "-999", while a real error stops at once.
    for (int attempt = 1; attempt < 1000; ++attempt) {
        fs::path folder = outbox / (attempt == 1 ? base : base + "-" + std::to_string(attempt));
        if (fs::create_directory(folder, ec)) return folder;
        if (ec) {
            error = ec.message();
            return std::nullopt;
        }
    }
    error = "no free outbox folder name";
    return std::nullopt;
}

bool writeBytes(const std::string& bytes, const fs::path& path, std::string& error)
{
    // The stream state is checked after flushing, so a failed open or write both report, naming
    // only the file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
        error = "cannot write " + path.filename().string();
        return false;
    }
    return true;
}

bool writePng(const ui::Image& image, const fs::path& path, std::string& error)
{
    // A failed encoding leaves the encoder's reason in error for the caller's log.
    auto bytes = ui::ImageEncoder::encodePng(image, &error);
    return bytes && writeBytes(*bytes, path, error);
}

bool writeJson(const nlohmann::json& value, const fs::path& path, std::string& error)
{
    return writeBytes(foundation::JsonText::dump(value, 2) + "\n", path, error);
}

void report(const SocialShareResponse& response, const std::weak_ptr<SocialShareSheetDelegate>& delegate)
{
    // Without a status presenter the delegate is still told.
    if (auto presenter = StatusPresenter::shared()) {
        if (response.success) {
            presenter->showSuccess(SocialShareSheet::kSuccessMessage);
        } else {
            presenter->showError(SocialShareSheet::kFailureMessage);
        }
    }
    if (auto listener = delegate.lock()) listener->didFinishShare(response);
}

} // namespace

std::string SocialShareSheet::title(SocialPlatform platform)
{
    switch (platform) {
    case SocialPlatform::WeChatSession: return "微信好友";
    case SocialPlatform::WeChatTimeline: return "微信朋友圈";
    case SocialPlatform::SinaWeibo: return "新浪微博";
    case SocialPlatform::QQ: return "QQ";
    case SocialPlatform::Qzone: return "QQ空间";
    }
    return {};
}

std::string SocialShareSheet::identifier(SocialPlatform platform)
{
    switch (platform) {
    case SocialPlatform::WeChatSession: return "wechat-session";
    case SocialPlatform::WeChatTimeline: return "wechat-timeline";
    case SocialPlatform::SinaWeibo: return "sina-weibo";
    case SocialPlatform::QQ: return "qq";
    case SocialPlatform::Qzone: return "qzone";
    }
    return {};
}

fs::path SocialShareSheet::outboxDirectory() { return foundation::Sandbox::home() / kOutboxFolder; }

nlohmann::json SocialShareSheet::describe(SocialPlatform platform, const std::string& text, const SocialShareData& data)
{
    // A platform with no entry gives JSON null rather than leaving the key out, so every
    // description has the same keys.
    auto valueOf = [platform](const std::map<SocialPlatform, std::string>& table) -> nlohmann::json {
        auto it = table.find(platform);
        return it == table.end() ? nlohmann::json() : nlohmann::json(it->second);
    };
    // Sina Weibo posts the text the kit was given for it, when a screen set one.
    bool sinaText = platform == SocialPlatform::SinaWeibo && !data.sinaText.empty();
    return {
        {"network", identifier(platform)},
        {"networkName", title(platform)},
        {"text", sinaText ? data.sinaText : text},
        {"linkURL", valueOf(data.linkURL)},
        {"messageType", valueOf(data.messageType)},
        {"urlResourceType", valueOf(data.urlResourceType)},
        {"shareTitle", SocialKit::shared().defaultShareTitle()},
    };
}

SocialShareResponse SocialShareSheet::keep(SocialPlatform platform, const Share& share, const SocialShareData& data)
{
    SocialShareResponse response;
    response.platform = platform;
    auto folder = makeShareFolder(platform, response.error);
    if (!folder) return response;
    nlohmann::json description = describe(platform, share.text, data);
    // The image is named relative to the share's folder, and null when there is none.
    description["image"] = share.image ? nlohmann::json(kImageFile) : nlohmann::json();
    // The image goes first and the description last; the first failure stops the rest and leaves
    // its message in the response.
    bool written = (!share.image || writePng(*share.image, *folder / kImageFile, response.error)) &&
                   writeJson(description, *folder / kShareFile, response.error);
    if (!written) {
        // Half a share is no share: nothing of it stays behind.
        std::error_code ec;
        // A failure to remove is ignored; the response keeps the write's own error.
        fs::remove_all(*folder, ec);
        return response;
    }
    response.success = true;
    response.outboxFolder = *folder;
    return response;
}

void SocialShareSheet::choose(SocialPlatform platform, Share share, std::weak_ptr<SocialShareSheetDelegate> delegate)
{
    // The shared share data is read on the main thread, as it is when the screens set it.
    SocialShareData data = SocialKit::shared().shareData();
    foundation::GlobalQueue::shared().async([platform, share = std::move(share), data, delegate] {
        SocialShareResponse response = keep(platform, share, data);
        if (!response.success) foundation::Log::format("share to %s not kept: %s", identifier(platform).c_str(),
                                                       response.error.c_str());
        // The response is copied to the main loop, where the status view and the delegate are
        // used.
        foundation::RunLoop::main().post([response, delegate] { report(response, delegate); });
    });
}

std::shared_ptr<ui::AlertController> SocialShareSheet::present(ui::ViewController& presenter,
                                                               const std::string& /*appKey*/, const std::string& text,
                                                               std::shared_ptr<ui::Image> image,
                                                               const std::vector<SocialPlatform>& platforms,
                                                               std::weak_ptr<SocialShareSheetDelegate> delegate)
{
    auto sheet = ui::AlertController::make(std::string(kSheetTitle), std::nullopt, ui::AlertControllerStyle::ActionSheet);
    // The one Share is copied into each action's closure; the image pointer is shared among them,
    // not the image copied.
    Share share{text, std::move(image)};
    for (SocialPlatform platform : platforms) {
        // Buttons follow the order of platforms as given; a platform listed twice gets two
        // buttons.
        sheet->addAction(ui::AlertAction::make(title(platform), ui::AlertActionStyle::Default,
                                               [platform, share, delegate](ui::AlertAction&) {
                                                   choose(platform, share, delegate);
                                               }));
    }
    // Cancel has no handler: it only closes the sheet, keeping nothing.
    sheet->addAction(ui::AlertAction::make(kCancelTitle, ui::AlertActionStyle::Cancel));
    presenter.presentViewController(sheet, true);
    return sheet;
}

} // namespace kit
