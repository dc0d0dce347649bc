#include "comics/LKNomalCell.h"

#include "data/KVB_View.h"
#include "platform/kit/WebImage.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"

namespace {

constexpr double kTitleHeight = 30;
constexpr double kTitleFontSize = 13;
constexpr double kTitleSideInset = 4;
constexpr const char* kPlaceholder = "banner_loading";

// The cell is laid out at the size both grids give it, a third of the screen less the gaps,
// so that the gradient made from the label's bounds when the file is loaded fits the label.
std::shared_ptr<ui::View> buildNomalCell(ui::ViewController*)
{
    double width = (ui::Screen::main().bounds().width() - 20) / 3;
    double height = width * 1.3;
    auto cell = std::make_shared<LKNomalCell>(ui::Rect{0, 0, width, height});
    cell->setBackgroundColor(ui::Color::white());

    auto icon = std::make_shared<ui::ImageView>(ui::Rect{0, 0, width, height});
    icon->setContentMode(ui::ContentMode::ScaleAspectFill);
    icon->setClipsToBounds(true);
    icon->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    cell->contentView().addSubview(icon);
    cell->setIconImage(icon);

    auto title = std::make_shared<ui::Label>(ui::Rect{0, height - kTitleHeight, width, kTitleHeight});
    title->setFont(ui::Font::systemFont(kTitleFontSize));
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    title->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
    cell->contentView().addSubview(title);
    cell->setTitleLabel(title);
    return cell;
}

const ui::NibRegistration kNomalCellFile(LKNomalCell::kNibName, buildNomalCell);

} // namespace

void LKNomalCell::awakeFromNib()
{
    ui::CollectionViewCell::awakeFromNib();
    KVB_View::setCornerRadius(*this, kCornerRadius);
    layer().setBorderColor(ui::Color::darkGray());
    layer().setBorderWidth(kBorderWidth);
    addTitleGradient();
    m_titleLabel->setTextColor(ui::Color::white());
}

void LKNomalCell::addTitleGradient()
{
    auto gradient = ui::GradientLayer::make();
    gradient->setFrame(m_titleLabel->bounds());
    gradient->setStartPoint({0, 0});
    gradient->setEndPoint({0, 1});
    gradient->setColors({ui::Color::clear(), ui::Color::black()});
    // A stop above the label's top edge darkens the edge a little, so the name never sits on
    // a fully clear band.
    gradient->setLocations({-0.1, 1.0});
    m_titleLabel->layer().addSublayer(gradient);
}

void LKNomalCell::setComicModel(std::shared_ptr<LKComicModel> model)
{
    m_comicModel = std::move(model);
    std::string icon = m_comicModel ? m_comicModel->icon().value_or("") : "";
    kit::WebImage::setImage(*m_iconImage, icon, kPlaceholder);
    m_titleLabel->setText(m_comicModel ? m_comicModel->name().value_or("") : "");
}
