/*
 * Tests the social share sheet, which writes a chosen network's share into an outbox folder of its
 * own, holding share.json and, when there is an image, image.png, and reports the outcome to its
 * delegate and to the status presenter. One Listener is installed as both the shared status
 * presenter and the sheet delegate, so messages and responses pile up across the shares of one
 * test. Keeps finish on the global queue, so after choosing, a test moves the manual clock, waits
 * for the queue to be idle and runs the main loop's pending work before it reads results. The
 * outbox is read back from disk.
 */
#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kit/SocialShareSheet.h"
#include "platform/kit/StatusPresenter.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "support/UiTestFixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using kit::SocialPlatform;
using kit::SocialShareSheet;

// Pixels are 32-bit with alpha in the top byte and green in bits 8 to 15, as the checks below read
// them; the half-alpha pixel shows whether premultiplied colour survives the PNG round trip.
constexpr std::uint32_t kOpaqueRed = 0xffff0000u;
constexpr std::uint32_t kHalfGreen = 0x80008000u; // premultiplied: green at half alpha

// A file that cannot be opened gives an empty string.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Hears the sheet's messages and how the share ended.
struct Listener : kit::StatusPresenter, kit::SocialShareSheetDelegate {
    // Each entry is prefixed with its kind, so a test can tell success from error by the last
    // entry alone.
    std::vector<std::string> messages;
    std::vector<kit::SocialShareResponse> responses;
    void showInfo(const std::string& text) override { messages.push_back("info:" + text); }
    void showError(const std::string& text) override { messages.push_back("error:" + text); }
    void showSuccess(const std::string& text) override { messages.push_back("success:" + text); }
    void showStatus(const std::string& text) override { messages.push_back("status:" + text); }
    void dismiss() override {}
    void didFinishShare(const kit::SocialShareResponse& response) override { responses.push_back(response); }
};

class SocialShareSheetTest : public testsupport::UiTestFixture {
protected:
    void SetUp() override
    {
        // The listener must be the shared presenter before any sheet is shown, since the sheet's
        // success and failure messages arrive there.
        kit::StatusPresenter::setShared(listener);
        window = std::make_shared<ui::Window>();
        screen = std::make_shared<ui::ViewController>();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        foundation::RunLoop::main().runPending();
    }
    void TearDown() override
    {
        // Waits for queued keeps to finish so none writes after the test, then detaches the screen
        // from the window.
        foundation::GlobalQueue::shared().waitIdle();
        window->setRootViewController(nullptr);
    }

    std::vector<fs::path> outbox() const
    {
        std::vector<fs::path> folders;
        std::error_code ec;
        // The error_code form means a missing outbox gives an empty list instead of throwing.
        for (auto& entry : fs::directory_iterator(SocialShareSheet::outboxDirectory(), ec)) folders.push_back(entry.path());
        std::sort(folders.begin(), folders.end());
        return folders;
    }

    // Presents the sheet, chooses the network's row by touch and lets the share be kept.
    void shareBy(const std::string& title, std::shared_ptr<ui::Image> image)
    {
        // Five networks are offered, so each of the test's network titles has a row to touch.
        auto sheet = SocialShareSheet::present(*screen, "registered-key", "看[甲]", std::move(image),
                                               {SocialPlatform::WeChatSession, SocialPlatform::WeChatTimeline,
                                                SocialPlatform::SinaWeibo, SocialPlatform::QQ, SocialPlatform::Qzone},
                                               listener);
        // The clock is moved on so the sheet's presentation has run before its rows are touched.
        foundation::RunLoop::main().advance(0.5);
        // Every action with a matching title is touched; with no match nothing is chosen and no
        // response arrives, which the callers' count checks catch.
        for (auto& action : sheet->actions()) {
            if (action->title() != title) continue;
            auto button = sheet->buttonForAction(action.get());
            ASSERT_TRUE(button);
            ui::Rect bounds = button->bounds();
            // Down and up with the same touch id at the row's centre make one tap.
            window->touchDown(1, button->convertPointTo({bounds.midX(), bounds.midY()}, nullptr));
            window->touchUp(1, button->convertPointTo({bounds.midX(), bounds.midY()}, nullptr));
        }
        foundation::RunLoop::main().advance(0.5);
        // The keep runs on the global queue and its result is delivered back through the main
        // loop, so both are drained.
        foundation::GlobalQueue::shared().waitIdle();
        foundation::RunLoop::main().runPending();
    }

    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> screen;
};

TEST_F(SocialShareSheetTest, KeepsTheShareOfTheChosenNetworkWithItsShareData)
{
    // Weibo gets its own text and link, QQ only a link, WeChat session neither, so the cases show
    // which text and link each network takes.
    auto& data = kit::SocialKit::shared().shareData();
    data.linkURL[SocialPlatform::SinaWeibo] = "http://127.0.0.1/weibo";
    data.messageType[SocialPlatform::SinaWeibo] = "web";
    data.sinaText = "微博的文字";
    data.linkURL[SocialPlatform::QQ] = "http://127.0.0.1/qq";
    kit::SocialKit::shared().setDefaultShareTitle("麓岩漫画");

    struct Case {
        const char* title;
        const char* identifier;
        const char* text;
        nlohmann::json linkURL;
    };
    // Weibo's text comes from sinaText rather than the sheet's text; WeChat session has no link,
    // so its linkURL must be JSON null.
    const std::vector<Case> cases = {
        {"新浪微博", "sina-weibo", "微博的文字", "http://127.0.0.1/weibo"},
        {"QQ", "qq", "看[甲]", "http://127.0.0.1/qq"},
        {"微信好友", "wechat-session", "看[甲]", nullptr},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.title);
        shareBy(c.title, std::make_shared<ui::Image>(2, 1, 1.0, std::vector<std::uint32_t>{kOpaqueRed, kHalfGreen}));
        // Responses accumulate in the shared listener, so after case i there must be exactly i +
        // 1.
        ASSERT_EQ(listener->responses.size(), i + 1);
        const auto& response = listener->responses.back();
        EXPECT_TRUE(response.success) << response.error;
        // The folder name ends with a dash and the identifier, for the QQ case "-qq".
        EXPECT_TRUE(response.outboxFolder.filename().string().ends_with(std::string("-") + c.identifier));
        EXPECT_EQ(listener->messages.back(), "success:分享成功");

        auto share = nlohmann::json::parse(readFile(response.outboxFolder / "share.json"));
        EXPECT_EQ(share["network"], c.identifier);
        EXPECT_EQ(share["text"], c.text);
        EXPECT_EQ(share["linkURL"], c.linkURL);
        EXPECT_EQ(share["shareTitle"], "麓岩漫画");
        EXPECT_EQ(share["image"], "image.png");
        auto png = ui::Image::fromData(readFile(response.outboxFolder / "image.png"));
        ASSERT_TRUE(png);
        ASSERT_EQ(png->pixelWidth(), 2);
        EXPECT_EQ(png->pixels()[0], kOpaqueRed);
        // Green may be off by one from rounding the premultiplied channel; alpha below must be
        // exact.
        EXPECT_NEAR(static_cast<double>((png->pixels()[1] >> 8) & 0xff), 0x80, 1) << "alpha survives the round trip";
        EXPECT_EQ(png->pixels()[1] >> 24, 0x80u);
    }
    // One folder per case: no share overwrote another.
    EXPECT_EQ(outbox().size(), cases.size());
}

TEST_F(SocialShareSheetTest, CancelKeepsNothing)
{
    auto sheet = SocialShareSheet::present(*screen, "registered-key", "看[甲]", nullptr, {SocialPlatform::QQ}, listener);
    foundation::RunLoop::main().advance(0.5);
    // One network row plus a final cancel row.
    ASSERT_EQ(sheet->actions().size(), 2u);
    EXPECT_EQ(sheet->actions().back()->title(), "取消");
    // Chosen directly rather than by touch.
    sheet->choose(sheet->actions().back());
    foundation::RunLoop::main().advance(0.5);
    foundation::GlobalQueue::shared().waitIdle();
    foundation::RunLoop::main().runPending();
    EXPECT_TRUE(outbox().empty());
    // Cancelling calls no delegate.
    EXPECT_TRUE(listener->responses.empty());
}

TEST_F(SocialShareSheetTest, SharesInOneMomentGetFoldersOfTheirOwnAndAShareWithoutImageHasNoPng)
{
    // Same share and network kept back to back, so folder names must differ even when made in the
    // same moment.
    kit::SocialShareSheet::Share share{"看[甲]", nullptr};
    // keep is called directly, returning its response without a sheet.
    auto first = SocialShareSheet::keep(SocialPlatform::Qzone, share, {});
    auto second = SocialShareSheet::keep(SocialPlatform::Qzone, share, {});
    ASSERT_TRUE(first.success && second.success);
    EXPECT_NE(first.outboxFolder, second.outboxFolder);
    // Without an image no PNG is written and share.json's image is null.
    EXPECT_FALSE(fs::exists(first.outboxFolder / "image.png"));
    EXPECT_TRUE(nlohmann::json::parse(readFile(first.outboxFolder / "share.json"))["image"].is_null());
}

TEST_F(SocialShareSheetTest, TextThatIsNotUtf8IsKeptWithReplacementCharacters)
{
    // As a share text cut inside a character would arrive; kept on a worker thread, where an
    // exception would end the program.
    kit::SocialShareSheet::Share share{"看[漫\xe6\xbc", nullptr};
    kit::SocialShareResponse response;
    // keep must not throw, since on a worker thread an exception would end the program.
    ASSERT_NO_THROW(response = SocialShareSheet::keep(SocialPlatform::QQ, share, {}));
    ASSERT_TRUE(response.success) << response.error;
    // Parsed with exceptions off so an unreadable file fails the comparison instead of aborting
    // the test.
    auto kept = nlohmann::json::parse(readFile(response.outboxFolder / "share.json"), nullptr, false);
    EXPECT_EQ(kept.value("text", ""), "看[漫\xEF\xBF\xBD");
}

TEST_F(SocialShareSheetTest, AnOutboxThatCannotBeWrittenReportsFailureAndLeavesNothing)
{
    // A regular file takes the outbox's path, so creating a share folder there must fail.
    std::ofstream(SocialShareSheet::outboxDirectory()) << "a file where the outbox should be";
    foundation::LogCapture log;
    shareBy("QQ空间", nullptr);
    ASSERT_EQ(listener->responses.size(), 1u);
    EXPECT_FALSE(listener->responses[0].success);
    EXPECT_EQ(listener->messages.back(), "error:分享失败");
    // The blocking file is left in place: a failed keep removes nothing.
    EXPECT_TRUE(fs::is_regular_file(SocialShareSheet::outboxDirectory()));
    // The failure log names the network's identifier.
    EXPECT_TRUE(log.contains("qzone")) << log.text();
}

TEST_F(SocialShareSheetTest, TheApplicationKeyIsNeitherKeptNorLogged)
{
    const std::string key = "key-7f3a9c-do-not-show";
    foundation::LogCapture log;
    auto sheet = SocialShareSheet::present(*screen, key, "看[甲]", nullptr, {SocialPlatform::WeChatTimeline}, listener);
    foundation::RunLoop::main().advance(0.5);
    // The first action is the only network row.
    sheet->choose(sheet->actions().front());
    foundation::RunLoop::main().advance(0.5);
    foundation::GlobalQueue::shared().waitIdle();
    foundation::RunLoop::main().runPending();
    ASSERT_EQ(listener->responses.size(), 1u);
    // The key must appear neither in the kept JSON nor in anything logged during the share.
    EXPECT_EQ(readFile(listener->responses[0].outboxFolder / "share.json").find(key), std::string::npos);
    EXPECT_FALSE(log.contains(key));
}

} // namespace
