#pragma once

#include "frame/LKViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The general settings screen, titled "通用设置": the sizes of the JSON response cache and the
// image URL cache, summed on the global queue on every appearance, sheets that empty either or
// both, and sign-out. The reading history and the favourites are never touched here.
class LKAboutUSController : public LKViewController {
public:
    static constexpr const char* kNibName = "LKAboutUSController";
    static constexpr const char* kEmptySizeText = "0.00K";
    static constexpr double kDismissDelay = 2.0;

    using FileList = std::vector<std::string>;

    using LKViewController::LKViewController;
    ~LKAboutUSController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Starts the two size sums.
    void getCacheSize();
    void cleanImageCacheAlert();
    void cleanDataCacheAlert();
    void cleanAllCacheAlert();
    void signOutAlert();
    void cleanImageCache();
    void cleanDataCache();
    static std::string getDataCachePath();
    static std::optional<std::string> getImageCachePath();
    void progressIndicatorDismiss();

    // "%.2fM" from 1 MiB up, else "%.2fK" of the kibibytes, on single-precision mebibytes.
    static std::string sizeText(std::uint64_t bytes);

    // ---- Outlets and fields.
    std::shared_ptr<ui::Label> cleanImageCacheLabel() const { return m_cleanImageCacheLabel.lock(); }
    void setCleanImageCacheLabel(const std::shared_ptr<ui::Label>& label) { m_cleanImageCacheLabel = label; }
    std::shared_ptr<ui::Label> cleanDataCacheLabel() const { return m_cleanDataCacheLabel.lock(); }
    void setCleanDataCacheLabel(const std::shared_ptr<ui::Label>& label) { m_cleanDataCacheLabel = label; }
    std::shared_ptr<ui::Label> cleanAllLabel() const { return m_cleanAllLabel.lock(); }
    void setCleanAllLabel(const std::shared_ptr<ui::Label>& label) { m_cleanAllLabel = label; }
    std::shared_ptr<ui::Label> signOutLabel() const { return m_signOutLabel.lock(); }
    void setSignOutLabel(const std::shared_ptr<ui::Label>& label) { m_signOutLabel = label; }
    // Nothing until a listing has been made.
    const std::optional<FileList>& imageSubFiles() const { return m_imageSubFiles; }
    void setImageSubFiles(std::optional<FileList> files) { m_imageSubFiles = std::move(files); }
    const std::optional<FileList>& dataSubFiles() const { return m_dataSubFiles; }
    void setDataSubFiles(std::optional<FileList> files) { m_dataSubFiles = std::move(files); }
    // Nothing until the first sum has finished.
    const std::optional<std::string>& imageCacheString() const { return m_imageCacheString; }
    void setImageCacheString(std::optional<std::string> text) { m_imageCacheString = std::move(text); }
    const std::optional<std::string>& dataCacheString() const { return m_dataCacheString; }
    void setDataCacheString(std::optional<std::string> text) { m_dataCacheString = std::move(text); }

private:
    using Store = void (LKAboutUSController::*)(FileList files, std::string size);
    // Lists and sums a folder on the global queue and hands both to `store` on the main thread.
    void sumInBackground(std::optional<std::string> directory, Store store);
    void storeDataSum(FileList files, std::string size);
    void storeImageSum(FileList files, std::string size);
    void presentSheet(const std::string& firstTitle, std::function<void()> onChoice, bool tinted);
    void showCleaned(const std::string& message);

    std::weak_ptr<ui::Label> m_cleanImageCacheLabel;
    std::weak_ptr<ui::Label> m_cleanDataCacheLabel;
    std::weak_ptr<ui::Label> m_cleanAllLabel;
    std::weak_ptr<ui::Label> m_signOutLabel;
    std::optional<FileList> m_imageSubFiles;
    std::optional<FileList> m_dataSubFiles;
    std::optional<std::string> m_imageCacheString;
    std::optional<std::string> m_dataCacheString;
};
