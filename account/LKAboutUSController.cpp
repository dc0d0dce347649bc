/*
 * Builds the general settings screen, shows the sizes of two caches and offers action sheets that
 * empty the image cache, the data cache or both, plus sign-out. A layout function registered under
 * kNibName creates four row labels and passes them to the controller's setters; viewDidLoad then
 * gives each label a tap that opens its sheet. Each viewWillAppear starts two background sums.
 * Each sum lists a folder, adds up its file sizes and posts the list and formatted size to the
 * main thread, where they fill the controller's fields. The sheets read those fields for their
 * titles and messages, and clearing the data cache deletes the last listed entries.
 */
#include "account/LKAboutUSController.h"

#include "account/LKMeViewController.h"
#include "data/KVBWebCache.h"
#include "data/LKHttpRequest.h"
#include "data/LKImageURLCache.h"
#include "frame/LKLabels.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/kit/SocialKit.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Image.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <cstdio>
#include <filesystem>

namespace {

// Rows start 20 points below the 64-point navigation view. Each row is 50 points tall, and its
// text is inset 15 points on both sides, so a 375-point screen gives a 345-point label starting at
// x = 15.
constexpr double kRowsTop = 64 + 20;
constexpr double kRowHeight = 50;
constexpr double kRowInset = 15;

// ---- The interface file: four rows under the navigation view, the sign-out row apart below.
std::shared_ptr<ui::Label> addRow(ui::View& root, double top, const std::string& text, const ui::Color& color)
{
    double width = ui::Screen::main().bounds().width();
    auto row = std::make_shared<ui::View>(ui::Rect{0, top, width, kRowHeight});
    row->setBackgroundColor(ui::Color::white());
    auto label = LKLabels::add(*row, {kRowInset, 0, width - 2 * kRowInset, kRowHeight}, ui::Font::systemFont(16), color,
                               ui::AutoresizingNone);
    label->setText(text);
    root.addSubview(row);
    return label;
}

std::shared_ptr<ui::View> buildGeneralSettings(ui::ViewController* owner)
{
    auto root = std::make_shared<ui::View>(ui::Screen::main().bounds());
    // The cast is null when the builder runs for another controller type; the rows are still built
    // but not handed over, so viewDidLoad finds null labels and attaches nothing.
    auto* screen = dynamic_cast<LKAboutUSController*>(owner);
    // A 51-point step leaves a 1-point gap between the white rows as a separator: tops are 84, 135
    // and 186, and the sign-out row sits 20 points further apart at 84 + 153 + 20 = 257.
    double step = kRowHeight + 1;
    auto image = addRow(*root, kRowsTop, "清除图片缓存", LKColors::navy());
    auto data = addRow(*root, kRowsTop + step, "清除数据缓存", LKColors::navy());
    auto all = addRow(*root, kRowsTop + 2 * step, "清除全部缓存", LKColors::navy());
    auto signOut = addRow(*root, kRowsTop + 3 * step + 20, "退出登录", LKColors::brandRed());
    signOut->setTextAlignment(ui::TextAlignment::Center);
    if (screen) {
        screen->setCleanImageCacheLabel(image);
        screen->setCleanDataCacheLabel(data);
        screen->setCleanAllLabel(all);
        screen->setSignOutLabel(signOut);
    }
    return root;
}

// Registration runs at static initialization, so a controller created with kNibName gets its view
// from buildGeneralSettings.
const ui::NibRegistration kGeneralSettingsFile(LKAboutUSController::kNibName, buildGeneralSettings);

std::string withSize(const char* format, const std::optional<std::string>& size)
{
    // An empty size, meaning no sum has finished yet, leaves just the prefix text with nothing
    // appended.
    return std::string(format) + size.value_or(std::string());
}

// Deletes each listed entry below the folder; an entry already gone or not deletable is skipped.
void deleteEntries(const std::string& directory, const LKAboutUSController::FileList& files)
{
    for (const auto& relative : files) {
        std::error_code ignored;
        // The path is joined by plain string concatenation, the same way sumInBackground joins it.
        // The error_code overload turns any failure into a silent skip instead of an exception.
        std::filesystem::remove_all(std::filesystem::path(directory + relative), ignored);
    }
}

} // namespace

LKAboutUSController::~LKAboutUSController() { foundation::Log::dealloc(__PRETTY_FUNCTION__); }

void LKAboutUSController::viewDidLoad()
{
    LKViewController::viewDidLoad();
    setNavigationTitleText("通用设置");
    view()->setBackgroundColor(ui::Color::pattern(ui::Image::named("home_bg")));
    // The recognizers hold only a weak pointer, so they never keep the controller alive.
    std::weak_ptr<LKAboutUSController> weak = weakAs<LKAboutUSController>();
    // Capturing weak by reference is enough because attach runs only inside this function; the
    // inner tap lambda takes its own copy.
    auto attach = [&weak](const std::shared_ptr<ui::Label>& label, void (LKAboutUSController::*action)()) {
        if (!label) return;
        label->setUserInteractionEnabled(true);
        label->addGestureRecognizer(ui::TapGestureRecognizer::make([weak, action](ui::GestureRecognizer&) {
            // Calls the member-function pointer on the live controller; a tap after the controller
            // is gone does nothing.
            if (auto self = weak.lock()) ((*self).*action)();
        }));
    };
    attach(cleanImageCacheLabel(), &LKAboutUSController::cleanImageCacheAlert);
    attach(cleanDataCacheLabel(), &LKAboutUSController::cleanDataCacheAlert);
    attach(cleanAllLabel(), &LKAboutUSController::cleanAllCacheAlert);
    attach(signOutLabel(), &LKAboutUSController::signOutAlert);
}

void LKAboutUSController::viewWillAppear(bool animated)
{
    LKViewController::viewWillAppear(animated);
    // The sums run again on every appearance, so sizes reflect changes made while the screen was
    // away.
    getCacheSize();
    // The sign-out row is shown only while both account defaults hold a value, as checked by
    // isSignedIn.
    if (auto label = signOutLabel()) label->setHidden(!LKMeViewController::isSignedIn());
}

std::string LKAboutUSController::getDataCachePath() { return LKHttpRequest::getDataCachePath(); }

std::optional<std::string> LKAboutUSController::getImageCachePath() { return KVBWebCache::getImageCachePath(); }

std::string LKAboutUSController::sizeText(std::uint64_t bytes)
{
    // Worked values: 1,572,864 bytes is 1.5 MiB, giving "1.50M"; 512,000 bytes is about 0.488 MiB,
    // and times 1024 gives "500.00K". Zero bytes gives "0.00K", the same text as kEmptySizeText.
    float mebibytes = static_cast<float>(bytes) / 1024.0f / 1024.0f;
    char text[64];
    if (mebibytes >= 1.0f) {
        std::snprintf(text, sizeof text, "%.2fM", static_cast<double>(mebibytes));
    } else {
        std::snprintf(text, sizeof text, "%.2fK", static_cast<double>(mebibytes * 1024.0f));
    }
    return text;
}

void LKAboutUSController::getCacheSize()
{
    // The two sums run independently, and their results may arrive in either order.
    sumInBackground(getDataCachePath(), &LKAboutUSController::storeDataSum);
    sumInBackground(getImageCachePath(), &LKAboutUSController::storeImageSum);
}

void LKAboutUSController::sumInBackground(std::optional<std::string> directory, Store store)
{
    std::weak_ptr<LKAboutUSController> weak = weakAs<LKAboutUSController>();
    // The task sees the folder's path only; what it found goes to the screen on the main thread.
    foundation::GlobalQueue::shared().async([directory = std::move(directory), weak, store] {
        // With no image cache path the list is empty and the total is 0. The loop dereferences
        // directory only when there are entries, which needs a path.
        FileList files = directory ? foundation::listEntriesRecursively(*directory) : FileList();
        std::uint64_t total = 0;
        for (const auto& relative : files) total += foundation::regularFileSize(*directory + relative);
        // The size text is formatted on the background thread, and both values move into the
        // main-thread task, so the fields are only written on the main thread.
        foundation::RunLoop::main().post([weak, store, files = std::move(files), size = sizeText(total)]() mutable {
            // A result that arrives after the controller is destroyed is dropped.
            if (auto self = weak.lock()) ((*self).*store)(std::move(files), std::move(size));
        });
    });
}

void LKAboutUSController::storeDataSum(FileList files, std::string size)
{
    m_dataSubFiles = std::move(files);
    m_dataCacheString = std::move(size);
}

void LKAboutUSController::storeImageSum(FileList files, std::string size)
{
    m_imageSubFiles = std::move(files);
    m_imageCacheString = std::move(size);
}

void LKAboutUSController::presentSheet(const std::string& firstTitle, std::function<void()> onChoice, bool tinted)
{
    // The sheet has no title or message; its first action's title carries the text.
    auto sheet = ui::AlertController::make(std::nullopt, std::nullopt, ui::AlertControllerStyle::ActionSheet);
    sheet->addAction(ui::AlertAction::make(firstTitle, ui::AlertActionStyle::Default,
                                           [onChoice = std::move(onChoice)](ui::AlertAction&) { onChoice(); }));
    sheet->addAction(ui::AlertAction::make("Cancel", ui::AlertActionStyle::Cancel));
    // The cache sheets pass true and the sign-out sheet passes false, so only the cache sheets get
    // the brand tint.
    if (tinted) sheet->view()->setTintColor(brandRed());
    presentViewController(sheet, true);
}

// Each choice reads the sizes when it runs, so messages show the sizes before the clearing.
void LKAboutUSController::cleanImageCacheAlert()
{
    std::weak_ptr<LKAboutUSController> weak = weakAs<LKAboutUSController>();
    presentSheet(withSize("清理图片缓存  ", m_imageCacheString), [weak] {
        auto self = weak.lock();
        if (!self) return;
        // Swapping these two calls would show kEmptySizeText, because cleanImageCache resets the
        // image string at once.
        self->showCleaned(withSize("已清理图片数据缓存", self->m_imageCacheString));
        self->cleanImageCache();
    }, true);
}

void LKAboutUSController::cleanDataCacheAlert()
{
    std::weak_ptr<LKAboutUSController> weak = weakAs<LKAboutUSController>();
    presentSheet(withSize("清理数据缓存  ", m_dataCacheString), [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->showCleaned(withSize("已清理数据缓存", self->m_dataCacheString));
        self->cleanDataCache();
    }, true);
}

void LKAboutUSController::cleanAllCacheAlert()
{
    std::weak_ptr<LKAboutUSController> weak = weakAs<LKAboutUSController>();
    presentSheet("清理全部", [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->showCleaned(withSize("已清理数据缓存", self->m_dataCacheString) + "\n" +
                          withSize("已清理图片缓存", self->m_imageCacheString));
        // The image string is reset synchronously here, while the data string is reset later, once
        // the background deletion posts back.
        self->cleanImageCache();
        self->cleanDataCache();
    }, true);
}

void LKAboutUSController::signOutAlert()
{
    // The choice captures nothing, so it runs even if the screen is gone. The sign-out row stays
    // visible until the next viewWillAppear hides it.
    presentSheet("退出登录", [] {
        auto& defaults = foundation::UserDefaults::standard();
        defaults.removeObjectForKey(LKMeViewController::kUserNameKey);
        defaults.removeObjectForKey(LKMeViewController::kUserIconKey);
        // Once both keys are removed, isSignedIn returns false and the Me screen shows its
        // signed-out look on its next appearance.
        defaults.synchronize();
        // The kit keeps the account with its access token apart from the defaults; no token of
        // a signed-out user may stay on disk.
        kit::SocialKit::shared().forgetAccounts();
    }, false);
}

void LKAboutUSController::showCleaned(const std::string& message)
{
    kit::ProgressHUD::shared()->showSuccess(message);
    // The success HUD stays up for kDismissDelay seconds and is then dismissed.
    progressIndicatorDismiss();
}

void LKAboutUSController::progressIndicatorDismiss()
{
    // The dismissal targets the shared HUD, so it also hides any other HUD message shown in the
    // meantime.
    foundation::RunLoop::main().postDelayed(kDismissDelay, [] { kit::ProgressHUD::shared()->dismiss(); });
}

void LKAboutUSController::cleanImageCache()
{
    // The image cache is emptied through the URL cache itself, not through the listed
    // m_imageSubFiles.
    LKImageURLCache::standardURLCache()->removeAllImageCache();
    m_imageCacheString = kEmptySizeText;
}

void LKAboutUSController::cleanDataCache()
{
    std::weak_ptr<LKAboutUSController> weak = weakAs<LKAboutUSController>();
    // The list is copied on the main thread, so the background task never reads the member.
    std::optional<FileList> files = m_dataSubFiles;
    // The folder is the same one the sums list; only what the last listing found is deleted.
    foundation::GlobalQueue::shared().async([weak, files = std::move(files), directory = getDataCachePath()] {
        // If no sum has finished yet, the task lists the folder now, deletes everything found and
        // stores that list back on the main thread.
        bool listedNow = !files;
        FileList entries = files ? *files : foundation::listEntriesRecursively(directory);
        deleteEntries(directory, entries);
        foundation::RunLoop::main().post([weak, listedNow, entries = std::move(entries)]() mutable {
            auto self = weak.lock();
            if (!self) return;
            if (listedNow) self->m_dataSubFiles = std::move(entries);
            // The size text changes only after the deletion finishes, so until then the field
            // still holds the old size.
            self->m_dataCacheString = kEmptySizeText;
        });
    });
}
