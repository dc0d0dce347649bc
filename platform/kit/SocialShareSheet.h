#pragma once

#include "platform/kit/SocialKit.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class AlertController;
class Image;
class ViewController;
} // namespace ui

namespace kit {

// What became of one share.
struct SocialShareResponse {
    SocialPlatform platform = SocialPlatform::WeChatSession;
    bool success = false;
    // The outbox folder the share was kept in (empty when it could not be kept).
    std::filesystem::path outboxFolder;
    std::string error;
};

// Hears how a share sheet ended; held weakly.
class SocialShareSheetDelegate {
public:
    virtual ~SocialShareSheetDelegate() = default;
    virtual void didFinishShare(const SocialShareResponse& /*response*/) {}
};

// The social kit's share sheet: an action sheet listing the networks a screen offers. The
// networks cannot be reached from here, so choosing one keeps the share in the outbox of the
// app's home, <home>/Outbox/<time>-<network>/, as share.json (the text, the network and the
// kit's share data for that network) and image.png, and reports success. The files are
// written on the global queue; the delegate and the status message follow on the main queue.
class SocialShareSheet {
public:
    static constexpr const char* kOutboxFolder = "Outbox";
    static constexpr const char* kShareFile = "share.json";
    static constexpr const char* kImageFile = "image.png";
    static constexpr const char* kSheetTitle = "分享到";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kSuccessMessage = "分享成功";
    static constexpr const char* kFailureMessage = "分享失败";

    struct Share {
        std::string text;
        std::shared_ptr<ui::Image> image;
    };

    SocialShareSheet() = delete;

    // Presents the sheet from `presenter`. `appKey` is the key the kit was registered with;
    // it identifies the application to the networks and is never written or shown.
    static std::shared_ptr<ui::AlertController> present(ui::ViewController& presenter, const std::string& appKey,
                                                        const std::string& text, std::shared_ptr<ui::Image> image,
                                                        const std::vector<SocialPlatform>& platforms,
                                                        std::weak_ptr<SocialShareSheetDelegate> delegate);

    // The name of a network as the sheet lists it.
    static std::string title(SocialPlatform platform);
    // The network's part of an outbox folder's name ("wechat-session", "qzone", ...).
    static std::string identifier(SocialPlatform platform);
    // <home>/Outbox.
    static std::filesystem::path outboxDirectory();

    // Keeps one share in a new outbox folder and answers what became of it (any thread).
    static SocialShareResponse keep(SocialPlatform platform, const Share& share, const SocialShareData& data);
    // The contents of share.json for a share to a network.
    static nlohmann::json describe(SocialPlatform platform, const std::string& text, const SocialShareData& data);

private:
    static void choose(SocialPlatform platform, Share share, std::weak_ptr<SocialShareSheetDelegate> delegate);
};

} // namespace kit
