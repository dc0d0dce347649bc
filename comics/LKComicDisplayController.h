#pragma once

#include "data/LKComicItemModel.h"
#include "data/LKComicModel.h"
#include "frame/LKViewController.h"
#include "data/LKImageURLCache.h"
#include "platform/kit/WebImageMemoryCache.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace ui {
class GestureRecognizer;
class Image;
class TableViewCell;
} // namespace ui

class LKDisplayCell;

// The chapter reader: one chapter of a comic as a single vertical strip of page images that
// scrolls and zooms (1x to 2x). The detail screen opens it with the detailed record and the
// 1-based position of a chapter, both set before the view loads. Every chapter it opens is
// written to the reading history before its pages are asked for. Each page row takes the
// height its image's aspect gives at full screen width. A tap slides the navigation view and
// the bottom bar (previous and next chapter) out of sight and back.
//
// Page bytes stay in the image URL cache; decoded pages are held in a bounded memory cache
// here, and cells let go of theirs when they leave the strip, so a long chapter keeps only a
// few decoded pages alive. Made from the interface file "LKComicDisplayController".
class LKComicDisplayController : public LKViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "displayCell";
    static constexpr const char* kPlaceholderName = "banner_loading";
    static constexpr const char* kChapterURLTemplate =
        "/api/mh/getCartoonChapter.php?number=ChapterNumber&page=0&id=ComicId&limit=1000000&os=ios";
    static constexpr const char* kFirstChapterMessage = "已经是第一章了";
    static constexpr const char* kLastChapterMessage = "已经是最后一章了";
    static constexpr double kBottomBarHeight = 50;
    static constexpr double kBarButtonSide = 50;
    static constexpr double kBarButtonInset = 50;
    static constexpr double kBarsAlpha = 0.5;
    static constexpr double kBarsSlideDuration = 0.5;
    static constexpr double kMaximumZoomScale = 2.0;
    static constexpr double kMinimumZoomScale = 1.0;
    static constexpr double kScrollToTopDelay = 0.2;
    static constexpr double kDismissDelay = 0.5;
    static constexpr double kMessageDuration = 2.0;
    // Rows before and after those in view whose pages are decoded ahead of the scroll.
    static constexpr int kPagesDecodedBehind = 1;
    static constexpr int kPagesDecodedAhead = 2;
    // The decoded pages the image URL cache keeps for the strip.
    static constexpr std::size_t kDecodedPagesCapacity = LKImageURLCache::kDecodedPagesCapacity;
    // A page image of absurd proportions still gets a row a person can scroll past.
    static constexpr double kMaximumRowHeight = 100000;

    using LKViewController::LKViewController;
    ~LKComicDisplayController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void setHistory();
    void initUI();
    void getChapterData();
    void handelNetWorkResponseWithResponseObject(const nlohmann::json& responseObject);
    void configureCell(ui::TableViewCell& cell, const ui::IndexPath& indexPath);
    void tapTableView(ui::GestureRecognizer& recognizer);
    void readLastChapter();
    void readNextChapter();
    // Reloads the table at once, on the calling thread.
    void tableViewReloadDataDispatchAsync();

    // Records the row height of the page at `urlStr` from its image, once per page list, and
    // queues a reload of the strip. An image without a usable size records nothing and
    // queues nothing, so the row keeps the placeholder's height. True when it recorded.
    bool storeRowHeight(const std::string& urlStr, const std::shared_ptr<ui::Image>& image);
    // The same from the picture's size alone (its header's), before it is decoded.
    bool storeRowHeight(const std::string& urlStr, ui::Size imageSize);
    // The height of a row showing an image of this size at this width: the aspect at full
    // width, at most kMaximumRowHeight; nothing for a size that gives no finite positive height.
    static std::optional<double> rowHeightForImageSize(ui::Size imageSize, double width);

    // ---- Properties.
    const std::shared_ptr<LKComicModel>& detailComicModel() const { return m_detailComicModel; }
    void setDetailComicModel(std::shared_ptr<LKComicModel> model) { m_detailComicModel = std::move(model); }
    const std::optional<std::string>& order() const { return m_order; }
    void setOrder(std::optional<std::string> order) { m_order = std::move(order); }
    std::vector<std::shared_ptr<LKComicItemModel>>& itemArrM() { return m_itemArrM; }
    void setItemArrM(std::vector<std::shared_ptr<LKComicItemModel>> items) { m_itemArrM = std::move(items); }
    std::unordered_map<std::string, double>& tableViewRowHeightDict() { return m_tableViewRowHeightDict; }
    bool bootomViewIsShow() const { return m_bootomViewIsShow; }
    void setBootomViewIsShow(bool hidden) { m_bootomViewIsShow = hidden; }
    std::shared_ptr<ui::ScrollView> backGroungScrollView() const { return m_backGroungScrollView.lock(); }
    void setBackGroungScrollView(std::weak_ptr<ui::ScrollView> view) { m_backGroungScrollView = std::move(view); }
    const std::shared_ptr<ui::TableView>& tableView();
    std::shared_ptr<ui::View> bottomView();
    std::map<std::string, std::string>& reloadDic() { return m_reloadDic; }
    // The decoded pages held for the strip (inspection and tests).
    const kit::WebImageMemoryCache& decodedPages() const { return LKImageURLCache::standardURLCache()->decodedPages(); }

    // ---- Table and zoom.
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::View> viewForZoomingInScrollView(ui::ScrollView& scrollView) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    // Decodes, off the main thread and at the size the strip shows them, the cached pages of
    // the rows in view and of a few rows around them that are not decoded yet.
    void decodePagesAroundViewport();

private:
    // Whether the strip already shows the pages the answer lists, in the same order.
    bool showsPagesOf(const nlohmann::json& responseObject) const;
    // The chapter at `order`, when the record can open it: a name, a comic id and an order
    // from 1 to the number of chapters.
    std::shared_ptr<LKChapterModel> openChapter() const;
    void changeChapter(std::int64_t order);
    void showBoundaryMessage(const char* message);
    // Starts decoding the cached page at `urlStr` off the main thread, unless it is on its way
    // already, and records its row height from the picture's header; false when it is not cached.
    bool decodeCachedPage(const std::string& urlStr);
    void downloadPage(ui::ImageView& page, const std::string& urlStr);
    void takeDecodedPage(const std::string& urlStr, const std::shared_ptr<ui::Image>& image);
    double placeholderHeight() const;
    void queueReload();
    void makeTableView();
    void makeBottomView();
    void slideBars(bool hidden);

    std::shared_ptr<LKComicModel> m_detailComicModel;
    std::optional<std::string> m_order;
    std::vector<std::shared_ptr<LKComicItemModel>> m_itemArrM;
    std::unordered_map<std::string, double> m_tableViewRowHeightDict;
    bool m_bootomViewIsShow = false;
    std::weak_ptr<ui::ScrollView> m_backGroungScrollView;
    std::shared_ptr<ui::TableView> m_tableView;
    std::weak_ptr<ui::View> m_bottomView;
    std::map<std::string, std::string> m_reloadDic;
    std::unordered_set<std::string> m_pagesBeingDecoded;
};
