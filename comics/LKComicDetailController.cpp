#include "comics/LKComicDetailController.h"

#include "comics/LKComicDisplayController.h"
#include "comics/LKListCell.h"
#include "data/KVB_View.h"
#include "data/LKCollectionManager.h"
#include "data/LKColors.h"
#include "data/LKHistoryManager.h"
#include "data/LKHttpRequest.h"
#include "frame/LKMainQueueHop.h"
#include "frame/LKServerAddress.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/TextUtil.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/kit/WebImage.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"

#include <cstdio>

namespace {

constexpr const char* kCartoonInfoTemplate = "/api/mh/getCartoonInfo.php?id=CartoonId&os=ios";

// ---- The interface file, laid out for a 375 x 667 screen below the 64-point navigation view:
// the cover with name, author and status beside it and the two capsule buttons under them;
// the introduction (two lines, or all of them) with its more button; the chapter list's
// heading with the sort switch; the chapter list down to the bottom. The introduction can
// grow, so everything under it is placed by layout rules that follow its height.
constexpr double kMargin = 15;
constexpr double kTop = 64 + 14;
constexpr double kCoverWidth = 105;
constexpr double kCoverHeight = 140;
constexpr double kInfoLeft = kMargin + kCoverWidth + 15;
constexpr double kNameHeight = 26;
constexpr double kInfoLineHeight = 20;
constexpr double kButtonHeight = 36;
constexpr double kButtonGap = 15;
constexpr double kIntroductionTop = kTop + kCoverHeight + 12;
constexpr double kIntroductionFontSize = 14;
constexpr double kSmallButtonWidth = 56;
constexpr double kSmallButtonHeight = 26;
constexpr double kHeadingHeight = 30;
constexpr double kGap = 6;

ui::Color textGrey() { return ui::Color::fromRGB255(110, 110, 110); }

double screenWidth() { return ui::Screen::main().bounds().width(); }

std::shared_ptr<ui::Label> addLabel(ui::View& root, const ui::Rect& frame, const ui::Font& font, const ui::Color& color)
{
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(font);
    label->setTextColor(color);
    label->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    root.addSubview(label);
    return label;
}

std::shared_ptr<ui::Button> addButton(ui::View& root, const ui::Rect& frame, const std::string& title,
                                      const ui::Color& background)
{
    auto button = ui::Button::make(ui::ButtonType::Custom, frame);
    button->setTitle(title, ui::ControlStateNormal);
    button->setTitleColor(ui::Color::white(), ui::ControlStateNormal);
    button->titleLabel().setFont(ui::Font::boldSystemFont(15));
    button->setBackgroundColor(background);
    root.addSubview(button);
    return button;
}

std::shared_ptr<ui::Button> addSmallButton(ui::View& root, const std::string& title, const std::string& selectedTitle)
{
    auto button = ui::Button::make(ui::ButtonType::Custom, {0, 0, kSmallButtonWidth, kSmallButtonHeight});
    button->setTitle(title, ui::ControlStateNormal);
    button->setTitle(selectedTitle, ui::ControlStateSelected);
    button->setTitleColor(LKViewController::brandRed(), ui::ControlStateNormal);
    button->titleLabel().setFont(ui::Font::systemFont(kIntroductionFontSize));
    button->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin);
    root.addSubview(button);
    return button;
}

// Runs an action of the screen for a button, holding the screen weakly.
void connect(ui::Button& button, const std::shared_ptr<LKComicDetailController>& owner,
             void (LKComicDetailController::*action)(ui::Button&))
{
    std::weak_ptr<LKComicDetailController> weak = owner;
    button.addTarget(weak, [weak, action](ui::Control& sender) {
        if (auto self = weak.lock()) ((*self).*action)(static_cast<ui::Button&>(sender));
    }, ui::ControlEventTouchUpInside);
}

void addHeader(ui::View& root, LKComicDetailController& owner)
{
    double width = screenWidth();
    auto cover = std::make_shared<ui::ImageView>(ui::Rect{kMargin, kTop, kCoverWidth, kCoverHeight});
    cover->setContentMode(ui::ContentMode::ScaleAspectFill);
    root.addSubview(cover);
    owner.setIconImage(cover);

    double infoWidth = width - kInfoLeft - kMargin;
    owner.setComicNameLabel(
        addLabel(root, {kInfoLeft, kTop + 4, infoWidth, kNameHeight}, ui::Font::boldSystemFont(19), LKColors::navy()));
    ui::Font info = ui::Font::systemFont(14);
    owner.setAuthorLabel(addLabel(root, {kInfoLeft, kTop + 42, infoWidth, kInfoLineHeight}, info, textGrey()));
    owner.setStateLabel(addLabel(root, {kInfoLeft, kTop + 68, infoWidth, kInfoLineHeight}, info, textGrey()));

    double buttonWidth = (infoWidth - kButtonGap) / 2;
    double buttonTop = kTop + kCoverHeight - kButtonHeight;
    auto mark = addButton(root, {kInfoLeft, buttonTop, buttonWidth, kButtonHeight}, "收藏漫画", ui::Color::orange());
    auto read = addButton(root, {kInfoLeft + buttonWidth + kButtonGap, buttonTop, buttonWidth, kButtonHeight}, "开始阅读",
                          LKViewController::brandRed());
    owner.setMarkButton(mark);
    owner.setReadButton(read);
}

void addBody(ui::View& root, LKComicDetailController& owner)
{
    double width = screenWidth();
    auto introduction = addLabel(root, {kMargin, kIntroductionTop, width - 2 * kMargin, 0},
                                 ui::Font::systemFont(kIntroductionFontSize), textGrey());
    introduction->setNumberOfLines(LKComicDetailController::kCollapsedIntroductionLines);
    introduction->setLayoutRule([](ui::View& self) {
        auto& label = static_cast<ui::Label&>(self);
        ui::Rect frame = label.frame();
        frame.size.height = label.sizeThatFits({frame.width(), 0}).height;
        label.setFrame(frame);
    });
    owner.setIntroductionLabel(introduction);

    std::weak_ptr<ui::Label> below = introduction;
    auto more = addSmallButton(root, "更多", "收起");
    more->setLayoutRule([below](ui::View& self) {
        auto label = below.lock();
        double top = label ? label->frame().maxY() : kIntroductionTop;
        double right = self.superview() ? self.superview()->bounds().width() - kMargin : screenWidth() - kMargin;
        self.setFrame({right - kSmallButtonWidth, top, kSmallButtonWidth, kSmallButtonHeight});
    });
    owner.setMoreButton(more);

    auto heading = addLabel(root, {kMargin, 0, 120, kHeadingHeight}, ui::Font::boldSystemFont(16), LKColors::navy());
    heading->setText("章节列表");
    std::weak_ptr<ui::Button> moreButton = more;
    auto headingTop = [moreButton] {
        auto button = moreButton.lock();
        return (button ? button->frame().maxY() : kIntroductionTop) + kGap;
    };
    heading->setLayoutRule([headingTop](ui::View& self) {
        ui::Rect frame = self.frame();
        frame.origin.y = headingTop();
        self.setFrame(frame);
    });
    auto sort = addSmallButton(root, "倒序", "正序");
    sort->setLayoutRule([headingTop](ui::View& self) {
        double right = self.superview()->bounds().width() - kMargin;
        self.setFrame({right - kSmallButtonWidth, headingTop() + (kHeadingHeight - kSmallButtonHeight) / 2,
                       kSmallButtonWidth, kSmallButtonHeight});
    });
    owner.setSortButton(sort);

    auto table = std::make_shared<ui::TableView>(ui::Rect{0, 0, width, 0}, ui::TableViewStyle::Plain);
    table->setSeparatorStyle(ui::TableViewSeparatorStyle::None);
    table->setBackgroundColor(ui::Color::white());
    table->setLayoutRule([headingTop](ui::View& self) {
        double top = headingTop() + kHeadingHeight;
        ui::Rect bounds = self.superview()->bounds();
        self.setFrame({0, top, bounds.width(), std::max(0.0, bounds.height() - top)});
    });
    root.addSubview(table);
    owner.setListTableView(table);
}

std::shared_ptr<ui::View> buildDetailScreen(ui::ViewController* owner)
{
    auto root = std::make_shared<ui::View>(ui::Screen::main().bounds());
    root->setBackgroundColor(ui::Color::white());
    auto* detail = dynamic_cast<LKComicDetailController*>(owner);
    if (!detail) return root;
    auto self = detail->sharedAs<LKComicDetailController>();
    addHeader(*root, *detail);
    addBody(*root, *detail);
    connect(*detail->markButton(), self, &LKComicDetailController::MarkButtonAction);
    connect(*detail->readButton(), self, &LKComicDetailController::readButtonAction);
    connect(*detail->moreButton(), self, &LKComicDetailController::showMore);
    connect(*detail->sortButton(), self, &LKComicDetailController::sortButtonAction);
    auto table = detail->listTableView();
    table->setDataSource(self);
    table->setDelegate(self);
    return root;
}

const ui::NibRegistration kDetailFile("LKComicDetailController", buildDetailScreen);

// Stands in for a missing record, so that every field reads as nil.
const LKComicModel& orEmpty(const std::shared_ptr<LKComicModel>& model)
{
    static const LKComicModel empty{};
    return model ? *model : empty;
}

} // namespace

LKComicDetailController::~LKComicDetailController() { foundation::Log::dealloc(__PRETTY_FUNCTION__); }

void LKComicDetailController::viewDidLoad()
{
    LKViewController::viewDidLoad();
    kit::ProgressHUD::shared()->show();
    initUI();
    getCartoonInfo();
}

void LKComicDetailController::viewWillAppear(bool animated)
{
    LKViewController::viewWillAppear(animated);
    initReadButton();
}

void LKComicDetailController::initUI()
{
    setNavigationTitleText(kTitle);
    view()->setBackgroundColor(ui::Color::white());

    auto share = ui::Button::make(ui::ButtonType::System, {0, 0, kShareButtonSide, kShareButtonSide});
    if (auto image = ui::Image::named("wp_share")) {
        share->setBackgroundImage(image->withRenderingMode(ui::Image::RenderingMode::AlwaysOriginal),
                                  ui::ControlStateNormal);
    }
    std::weak_ptr<LKComicDetailController> weak = sharedAs<LKComicDetailController>();
    share->addTarget(weak, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->shareButtonAction();
    }, ui::ControlEventTouchUpInside);
    setNavigationRightButton(share);

    const LKComicModel& comic = orEmpty(m_comicModel);
    if (auto label = comicNameLabel()) label->setText(comic.name().value_or(""));
    if (auto label = authorLabel()) label->setText(comic.author().value_or(""));
    if (auto label = stateLabel()) label->setText(comic.state().value_or(""));
    if (auto icon = iconImage()) {
        kit::WebImage::setImage(*icon, comic.icon().value_or(""), "banner_loading");
        KVB_View::setCornerRadius(*icon, 10);
    }
    if (auto label = introductionLabel()) label->setText(comic.introduction().value_or(""));
    for (auto& button : {markButton(), readButton()}) {
        if (button) KVB_View::setCornerRadius(*button, button->frame().height() / 2);
    }
    if (auto table = listTableView()) table->registerNib("LKListCell", kCellIdentifier);

    m_isMark = LKCollectionManager::shareDefault().containsModelWithName(comic.name());
    updateMarkButton();
}

void LKComicDetailController::getCartoonInfo()
{
    std::string url = LKServerAddress::urlWithPath(foundation::fillTemplate(
        kCartoonInfoTemplate, {{"CartoonId", orEmpty(m_comicModel).comic_id().value_or("")}}));
    std::weak_ptr<LKComicDetailController> weak = sharedAs<LKComicDetailController>();
    LKHttpRequest::getDataWithURL(
        url, nullptr,
        [weak](const nlohmann::json& responseObject) {
            if (auto self = weak.lock()) self->handleCartoonInfo(responseObject);
        },
        [](const net::HttpError& error) { foundation::Log::format("%s", error.description().c_str()); });
}

void LKComicDetailController::handleCartoonInfo(const nlohmann::json& responseObject)
{
    m_detailComicModel = LKComicModel::fromJSON(responseObject);
    m_listArrM = m_detailComicModel ? m_detailComicModel->chapter() : std::vector<std::shared_ptr<LKChapterModel>>();
    tableViewReloadDataDispatchAsync();
    kit::ProgressHUD::shared()->dismiss();
}

void LKComicDetailController::initReadButton()
{
    auto& history = LKHistoryManager::shareDefault();
    const auto& name = orEmpty(m_comicModel).name();
    if (history.containsModelWithName(name)) {
        if (auto stored = history.ModelWithName(name)) m_comicModel = stored;
        if (auto read = readButton()) {
            read->setTitle(std::string(kContinueReadingTitle), ui::ControlStateNormal);
            read->setBackgroundColor(greyColor());
        }
    }
    tableViewReloadDataDispatchAsync();
}

void LKComicDetailController::updateMarkButton()
{
    auto mark = markButton();
    if (!mark) return;
    mark->setBackgroundColor(m_isMark ? markedColor() : ui::Color::orange());
    mark->setTitle(std::string(m_isMark ? kMarkedTitle : kUnmarkedTitle), ui::ControlStateNormal);
}

void LKComicDetailController::tableViewReloadDataDispatchAsync()
{
    LKMainQueueHop::run<LKComicDetailController>(sharedAs<LKComicDetailController>(), LKMainQueueHop::Hold::Weak,
                                                  [](LKComicDetailController& self) {
                                                      if (auto table = self.listTableView()) table->reloadData();
                                                  });
}

std::size_t LKComicDetailController::chapterCount() const
{
    return m_detailComicModel ? m_detailComicModel->chapter().size() : 0;
}

bool LKComicDetailController::isOrderInRange(const std::optional<std::string>& order) const
{
    if (!order) return false;
    std::int64_t position = foundation::integerValue(*order);
    return position >= 1 && static_cast<std::uint64_t>(position) <= chapterCount();
}

void LKComicDetailController::pushComicDisplayControllerWithOrder(const std::optional<std::string>& order)
{
    auto* navigation = navigationController();
    if (!navigation || !isOrderInRange(order)) return;
    auto reader = std::make_shared<LKComicDisplayController>();
    reader->setOrder(order);
    reader->setDetailComicModel(m_detailComicModel);
    navigation->pushViewController(reader, true);
}

// ---- Actions

void LKComicDetailController::showMore(ui::Button& sender)
{
    sender.setSelected(!sender.isSelected());
    auto label = introductionLabel();
    if (!label) return;
    label->setNumberOfLines(sender.isSelected() ? 0 : kCollapsedIntroductionLines);
    // What lies under the introduction follows its new height.
    if (auto* root = label->superview()) root->setNeedsLayout();
}

void LKComicDetailController::sortButtonAction(ui::Button& sender)
{
    sender.setSelected(!sender.isSelected());
    m_listArrM = std::vector<std::shared_ptr<LKChapterModel>>(m_listArrM.rbegin(), m_listArrM.rend());
    tableViewReloadDataDispatchAsync();
}

void LKComicDetailController::MarkButtonAction(ui::Button&)
{
    auto& favourites = LKCollectionManager::shareDefault();
    // The button shows what the store holds: a write that failed leaves the state as it was.
    if (!m_isMark) {
        if (favourites.insertModel(m_comicModel)) m_isMark = true;
    } else if (favourites.deleteModelWithName(orEmpty(m_comicModel).name())) {
        m_isMark = false;
    }
    updateMarkButton();
}

void LKComicDetailController::readButtonAction(ui::Button&)
{
    if (chapterCount() == 0) return;
    const auto& order = orEmpty(m_comicModel).order();
    if (!order) {
        pushComicDisplayControllerWithOrder(m_detailComicModel->chapter().front()->order());
        return;
    }
    if (LKHistoryManager::shareDefault().containsModelWithName(orEmpty(m_comicModel).name())) scrollToHistoryChapter();
    std::weak_ptr<LKComicDetailController> weak = sharedAs<LKComicDetailController>();
    foundation::RunLoop::main().postDelayed(kReadDelay, [weak] {
        auto self = weak.lock();
        if (self) self->pushComicDisplayControllerWithOrder(orEmpty(self->m_comicModel).order());
    });
}

void LKComicDetailController::scrollToHistoryChapter()
{
    auto table = listTableView();
    auto sort = sortButton();
    if (!table) return;
    std::int64_t order = foundation::integerValue(orEmpty(m_comicModel).order().value_or(""));
    std::int64_t rows = table->numberOfRowsInSection(0);
    std::int64_t row = sort && sort->isSelected() ? rows - order : order - 1;
    if (row < 0 || row >= rows) return;
    table->scrollToRowAtIndexPath({0, static_cast<int>(row)}, ui::TableViewScrollPosition::None, true);
}

void LKComicDetailController::shareButtonAction()
{
    char text[512];
    std::snprintf(text, sizeof text, kShareTextFormat, orEmpty(m_comicModel).name().value_or("").c_str());
    auto image = KVB_View::screenShot(*view());
    kit::SocialShareSheet::present(*this, foundation::Settings::shared().value(foundation::Settings::kShareAppKey), text,
                                   image,
                                   {kit::SocialPlatform::WeChatSession, kit::SocialPlatform::WeChatTimeline,
                                    kit::SocialPlatform::SinaWeibo, kit::SocialPlatform::QQ, kit::SocialPlatform::Qzone},
                                   sharedAs<LKComicDetailController>());
}

void LKComicDetailController::didFinishShare(const kit::SocialShareResponse&) {}

// ---- Table

int LKComicDetailController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(m_listArrM.size()); }

std::shared_ptr<ui::TableViewCell> LKComicDetailController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                  const ui::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<LKListCell>(tableView.dequeueReusableCell(kCellIdentifier, indexPath));
    if (!cell) return std::make_shared<ui::TableViewCell>();
    cell->setBackgroundColor(indexPath.row % 2 == 1 ? greyColor() : ui::Color::darkGray());
    // A row the table still counts but the list no longer holds shows as an empty tile.
    std::shared_ptr<LKChapterModel> chapter;
    if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < m_listArrM.size()) {
        chapter = m_listArrM[static_cast<std::size_t>(indexPath.row)];
    }
    cell->setChapaterMoel(chapter);
    const auto& lastRead = orEmpty(m_comicModel).order();
    if (lastRead && chapter && chapter->order() == lastRead) cell->setBackgroundColor(ui::Color::orange());
    return cell;
}

std::optional<double> LKComicDetailController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return kRowHeight;
}

void LKComicDetailController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    auto cell = std::dynamic_pointer_cast<LKListCell>(tableView.cellForRowAtIndexPath(indexPath));
    if (!cell || !cell->chapaterMoel()) return;
    pushComicDisplayControllerWithOrder(cell->chapaterMoel()->order());
}
