#include "comics/LKComicListCell.h"

#include "data/KVB_View.h"
#include "data/LKColors.h"
#include "frame/LKLabels.h"
#include "platform/kit/WebImage.h"
#include "platform/ui/Nib.h"

namespace {

// The cell as the interface file lays it out for a 375-point screen (rows 175 high): a
// 3:4 cover down the left side, and the four texts beside it. The cover keeps its width and
// follows the row's height; the texts follow the row's width.
constexpr double kCellWidth = 375;
constexpr double kCellHeight = 175;
constexpr double kMargin = 12;
constexpr double kCoverWidth = 116;
constexpr double kTextLeft = kMargin + kCoverWidth + 14;
constexpr double kNameTop = 22;
constexpr double kNameHeight = 26;
constexpr double kDetailTop = 62;
constexpr double kDetailHeight = 20;
constexpr double kDetailSpacing = 28;
constexpr double kNameFontSize = 18;
constexpr double kDetailFontSize = 14;

// A line of text right of the cover, as wide as the cell leaves it.
ui::Rect textLine(double top, double height) { return {kTextLeft, top, kCellWidth - kTextLeft - kMargin, height}; }

std::shared_ptr<ui::View> buildCell(ui::ViewController*)
{
    auto cell = std::make_shared<LKComicListCell>();
    cell->setFrame({0, 0, kCellWidth, kCellHeight});
    // The content view takes the cell's size before anything is placed in it.
    cell->layoutIfNeeded();
    cell->setBackgroundColor(ui::Color::white());
    ui::View& content = cell->contentView();

    auto cover = std::make_shared<ui::ImageView>(
        ui::Rect{kMargin, kMargin, kCoverWidth, kCellHeight - 2 * kMargin});
    cover->setContentMode(ui::ContentMode::ScaleAspectFill);
    cover->setBackgroundColor(ui::Color::white(0.93));
    cover->setAutoresizingMask(ui::AutoresizingFlexibleHeight);
    content.addSubview(cover);
    cell->setIconImageView(cover);

    auto name = LKLabels::add(content, textLine(kNameTop, kNameHeight), ui::Font::boldSystemFont(kNameFontSize),
                              LKColors::navy());
    cell->setComicNameLabel(name);
    ui::Font detail = ui::Font::systemFont(kDetailFontSize);
    cell->setComicPopularLabel(LKLabels::add(content, textLine(kDetailTop, kDetailHeight), detail, LKColors::rowRed()));
    cell->setComicCategory(
        LKLabels::add(content, textLine(kDetailTop + kDetailSpacing, kDetailHeight), detail, LKColors::rowGrey()));
    cell->setComicState(
        LKLabels::add(content, textLine(kDetailTop + 2 * kDetailSpacing, kDetailHeight), detail, LKColors::rowGrey()));
    return cell;
}

const ui::NibRegistration kCellFile("LKComicListCell", buildCell);

} // namespace

void LKComicListCell::awakeFromNib()
{
    ui::TableViewCell::awakeFromNib();
    if (auto icon = iconImageView()) KVB_View::setCornerRadius(*icon, kCoverCornerRadius);
}

void LKComicListCell::setComicModel(std::shared_ptr<LKComicModel> comicModel)
{
    m_comicModel = std::move(comicModel);
    const LKComicModel empty{};
    const LKComicModel& model = m_comicModel ? *m_comicModel : empty;
    if (auto icon = iconImageView()) {
        kit::WebImage::setImage(*icon, model.icon().value_or(""), "banner_loading", kit::WebImageRetryFailed);
    }
    if (auto label = comicNameLabel()) label->setText(model.name().value_or(""));
    if (auto label = comicPopularLabel()) label->setText("人气 : " + model.ranking().value_or(""));
    if (auto label = comicCategory()) label->setText("类别 : " + model.theme().value_or(""));
    if (auto label = comicState()) label->setText("状态 : " + model.state().value_or(""));
}
