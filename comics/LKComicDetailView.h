#pragma once

#include "platform/ui/View.h"

#include <memory>

class LKComicDetailController;

// The interface file of the comic detail screen, laid out for a 375 x 667 screen below the
// 64-point navigation view: the cover with name, author and status beside it and the two
// capsule buttons under them; the introduction (collapsed or whole) with its more button; the
// chapter list's heading with the sort switch; the chapter list down to the bottom. It makes
// the views, hands them to the screen's outlets and connects the buttons to its actions.
class LKComicDetailView {
public:
    static constexpr double kMargin = 15;
    static constexpr double kNavigationHeight = 64;
    static constexpr double kTop = kNavigationHeight + 14;
    static constexpr double kCoverWidth = 105;
    static constexpr double kCoverHeight = 140;
    static constexpr double kCoverCornerRadius = 10;
    static constexpr double kInfoGap = 15;
    static constexpr double kInfoLeft = kMargin + kCoverWidth + kInfoGap;
    static constexpr double kNameTop = kTop + 4;
    static constexpr double kNameHeight = 26;
    static constexpr double kAuthorTop = kTop + 42;
    static constexpr double kStateTop = kTop + 68;
    static constexpr double kInfoLineHeight = 20;
    static constexpr double kButtonHeight = 36;
    static constexpr double kButtonGap = 15;
    static constexpr double kIntroductionTop = kTop + kCoverHeight + 12;
    static constexpr double kSmallButtonWidth = 56;
    static constexpr double kSmallButtonHeight = 26;
    static constexpr double kHeadingWidth = 120;
    static constexpr double kHeadingHeight = 30;
    static constexpr double kGap = 6;

    static constexpr double kNameFontSize = 19;
    static constexpr double kInfoFontSize = 14;
    static constexpr double kButtonFontSize = 15;
    static constexpr double kIntroductionFontSize = 14;
    static constexpr double kHeadingFontSize = 16;

    // The root view of a detail screen; a root without content for any other owner.
    static std::shared_ptr<ui::View> build(ui::ViewController* owner);

private:
    static void addHeader(ui::View& root, LKComicDetailController& owner);
    static void addBody(ui::View& root, LKComicDetailController& owner);
    static void connectActions(LKComicDetailController& owner);
};
