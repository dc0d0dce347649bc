#pragma once

#include "data/LKChapterModel.h"
#include "data/LKColors.h"
#include "data/LKComicModel.h"
#include "frame/LKViewController.h"
#include "platform/kit/SocialShareSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

// The page of one comic: cover, name, author, status and introduction from the record the
// opening screen gave, the favourite toggle, a read button that continues where the user
// stopped, a sort switch and a share button, and the comic's chapter list from the content
// server. A chapter row or the read button opens the chapter reader. The opening screen sets
// the record with setComicModel before the view loads. Made from the interface file
// "LKComicDetailController" (LKComicDetailView), which connects the outlets and actions below.
class LKComicDetailController : public LKViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public kit::SocialShareSheetDelegate {
public:
    static constexpr const char* kNibName = "LKComicDetailController";
    static constexpr const char* kCellIdentifier = "listCell";
    static constexpr const char* kTitle = "漫画简介";
    static constexpr const char* kStartReadingTitle = "开始阅读";
    static constexpr const char* kContinueReadingTitle = "继续阅读";
    static constexpr const char* kMarkedTitle = "已收藏";
    static constexpr const char* kUnmarkedTitle = "收藏漫画";
    // The share text; the comic's name goes in place of kShareTextName.
    static constexpr const char* kShareTextFormat = "我正在使用麓岩漫画看[%s]";
    static constexpr const char* kShareTextName = "%s";
    static constexpr double kRowHeight = 50;
    static constexpr double kReadDelay = 0.5;
    static constexpr double kShareButtonSide = 30;
    static constexpr int kCollapsedIntroductionLines = 2;

    static ui::Color greyColor() { return LKColors::inactiveGrey(); }
    static ui::Color markedColor() { return ui::Color::fromRGB255(69, 181, 54); }

    using LKViewController::LKViewController;
    ~LKComicDetailController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void initUI();
    void getCartoonInfo();
    void initReadButton();
    void updateMarkButton();
    void shareButtonAction();
    void tableViewReloadDataDispatchAsync();
    // Opens the reader on the chapter at this 1-based position, when the detail record has
    // a chapter there; otherwise does nothing.
    void pushComicDisplayControllerWithOrder(const std::optional<std::string>& order);

    // ---- Actions, connected by the interface file.
    void showMore(ui::Button& sender);
    void sortButtonAction(ui::Button& sender);
    void MarkButtonAction(ui::Button& sender);
    void readButtonAction(ui::Button& sender);

    // ---- Properties.
    const std::shared_ptr<LKComicModel>& comicModel() const { return m_comicModel; }
    void setComicModel(std::shared_ptr<LKComicModel> model) { m_comicModel = std::move(model); }
    const std::shared_ptr<LKComicModel>& detailComicModel() const { return m_detailComicModel; }
    void setDetailComicModel(std::shared_ptr<LKComicModel> model) { m_detailComicModel = std::move(model); }
    std::vector<std::shared_ptr<LKChapterModel>>& listArrM() { return m_listArrM; }
    void setListArrM(std::vector<std::shared_ptr<LKChapterModel>> list) { m_listArrM = std::move(list); }
    bool isMark() const { return m_isMark; }
    void setIsMark(bool mark) { m_isMark = mark; }

    // ---- Outlets, connected by the interface file.
    std::shared_ptr<ui::Button> markButton() const { return m_markButton.lock(); }
    void setMarkButton(std::weak_ptr<ui::Button> button) { m_markButton = std::move(button); }
    std::shared_ptr<ui::Button> readButton() const { return m_readButton.lock(); }
    void setReadButton(std::weak_ptr<ui::Button> button) { m_readButton = std::move(button); }
    std::shared_ptr<ui::Button> moreButton() const { return m_moreButton.lock(); }
    void setMoreButton(std::weak_ptr<ui::Button> button) { m_moreButton = std::move(button); }
    std::shared_ptr<ui::Button> sortButton() const { return m_sortButton.lock(); }
    void setSortButton(std::weak_ptr<ui::Button> button) { m_sortButton = std::move(button); }
    std::shared_ptr<ui::Label> comicNameLabel() const { return m_comicNameLabel.lock(); }
    void setComicNameLabel(std::weak_ptr<ui::Label> label) { m_comicNameLabel = std::move(label); }
    std::shared_ptr<ui::Label> authorLabel() const { return m_authorLabel.lock(); }
    void setAuthorLabel(std::weak_ptr<ui::Label> label) { m_authorLabel = std::move(label); }
    std::shared_ptr<ui::Label> stateLabel() const { return m_stateLabel.lock(); }
    void setStateLabel(std::weak_ptr<ui::Label> label) { m_stateLabel = std::move(label); }
    std::shared_ptr<ui::Label> introductionLabel() const { return m_introductionLabel.lock(); }
    void setIntroductionLabel(std::weak_ptr<ui::Label> label) { m_introductionLabel = std::move(label); }
    std::shared_ptr<ui::ImageView> iconImage() const { return m_iconImage.lock(); }
    void setIconImage(std::weak_ptr<ui::ImageView> view) { m_iconImage = std::move(view); }
    std::shared_ptr<ui::TableView> listTableView() const { return m_listTableView.lock(); }
    void setListTableView(std::weak_ptr<ui::TableView> table) { m_listTableView = std::move(table); }

    // ---- Table.
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    // ---- Share sheet.
    void didFinishShare(const kit::SocialShareResponse& response) override;

private:
    void handleCartoonInfo(const nlohmann::json& responseObject);
    void scrollToHistoryChapter();
    std::size_t chapterCount() const;
    bool isOrderInRange(const std::optional<std::string>& order) const;

    std::shared_ptr<LKComicModel> m_comicModel;
    std::shared_ptr<LKComicModel> m_detailComicModel;
    std::vector<std::shared_ptr<LKChapterModel>> m_listArrM;
    bool m_isMark = false;
    std::weak_ptr<ui::Button> m_markButton;
    std::weak_ptr<ui::Button> m_readButton;
    std::weak_ptr<ui::Button> m_moreButton;
    std::weak_ptr<ui::Button> m_sortButton;
    std::weak_ptr<ui::Label> m_comicNameLabel;
    std::weak_ptr<ui::Label> m_authorLabel;
    std::weak_ptr<ui::Label> m_stateLabel;
    std::weak_ptr<ui::Label> m_introductionLabel;
    std::weak_ptr<ui::ImageView> m_iconImage;
    std::weak_ptr<ui::TableView> m_listTableView;
};
