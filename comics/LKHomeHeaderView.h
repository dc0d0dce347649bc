#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/CollectionReusableView.h"
#include "platform/ui/Label.h"

#include <functional>
#include <memory>
#include <string>

// The heading of a home grid section with its "more" link, which hands the heading and the
// section's list URL template to whoever set buttonClick.
class LKHomeHeaderView : public ui::CollectionReusableView {
public:
    static constexpr const char* kNibName = "LKHomeHeaderView";
    static constexpr double kHeight = 30;

    using ButtonClick = std::function<void(const std::string& title, const std::string& url)>;

    using ui::CollectionReusableView::CollectionReusableView;

    void awakeFromNib() override;
    // The "more" button's action: runs buttonClick with the heading and loadMoreUrl.
    void addMore(ui::Control& sender);

    const std::string& loadMoreUrl() const { return m_loadMoreUrl; }
    void setLoadMoreUrl(std::string url) { m_loadMoreUrl = std::move(url); }
    const ButtonClick& buttonClick() const { return m_buttonClick; }
    void setButtonClick(ButtonClick click) { m_buttonClick = std::move(click); }

    const std::shared_ptr<ui::Label>& titleLabel() const { return m_titleLabel; }
    void setTitleLabel(std::shared_ptr<ui::Label> label) { m_titleLabel = std::move(label); }
    const std::shared_ptr<ui::Button>& moreButton() const { return m_moreButton; }
    void setMoreButton(std::shared_ptr<ui::Button> button) { m_moreButton = std::move(button); }

private:
    std::shared_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<ui::Button> m_moreButton;
    std::string m_loadMoreUrl;
    ButtonClick m_buttonClick;
};
