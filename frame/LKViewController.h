#pragma once

#include "data/LKColors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

// The base of every screen. It hides the system navigation bar and draws a navigation view of
// its own: a screen-wide brand-red bar with a soft shadow, a back button that pops (shown on
// pushed screens only), an optional centred title and optional side buttons. It tiles "home_bg"
// behind the screen, resets the progress indicator's defaults when a screen loads, dismisses
// the indicator when a screen is about to disappear, and flags every shown screen so that
// screens pushed above it hide the tab bar.
//
// Screens call the base's viewDidLoad first; the navigation operations act on navigationView()
// and so may only be used after it. Most setters act at once and keep nothing: only
// navigationView(), navigationTitle() and navigationLeftButton() can be read back.
class LKViewController : public ui::ViewController {
public:
    static constexpr double kNavigationHeight = 64;
    static constexpr double kBackButtonSide = 30;
    static constexpr double kSideButtonInset = 10;
    // Side buttons' top edge sits this far above the bar's vertical middle.
    static constexpr double kSideButtonRise = 8;
    static constexpr double kRightButtonsGap = 8;
    static constexpr double kTitleFontSize = 17;
    static constexpr double kTitleHeight = 42;
    static constexpr double kTitleMaxWidthFraction = 0.7;
    static constexpr double kTitleDrop = 9;
    static constexpr double kTitleViewDrop = 7;
    static constexpr double kShadowRadius = 10;

    static ui::Color brandRed() { return LKColors::brandRed(); }

    using ui::ViewController::ViewController;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // ---- The navigation view.
    const std::shared_ptr<ui::View>& navigationView() const { return m_navigationView; }
    void setNavigationView(std::shared_ptr<ui::View> view) { m_navigationView = std::move(view); }
    void createNavigationView();
    void createBackButton();
    void backButtonAction();

    void setHidenNavigationViewShadow(bool hidden);
    void setNavigationBackgroundColor(const ui::Color& color);
    // Replaces the bar colour's alpha (not multiplied), so later calls keep the same hue.
    void setNavigationAlpha(double alpha);

    // ---- Title.
    // Centres the view 7 points below the bar's middle and adds it; keeps no reference.
    void setNavigationTitleView(const std::shared_ptr<ui::View>& view);
    // The title label, once a title text was set; null before.
    const std::shared_ptr<ui::Label>& navigationTitle() const { return m_navigationTitle; }
    void setNavigationTitle(std::shared_ptr<ui::Label> label) { m_navigationTitle = std::move(label); }
    // Builds the title label, or updates it while it is still in the bar.
    void setNavigationTitleText(const std::string& text);

    // ---- Side buttons.
    // A plain stored button that the base never assigns (the back button is not kept here).
    const std::shared_ptr<ui::Button>& navigationLeftButton() const { return m_navigationLeftButton; }
    void setNavigationLeftButton(std::shared_ptr<ui::Button> button) { m_navigationLeftButton = std::move(button); }
    // Places a button at the left side of the bar (the back button goes through here).
    void setNavgationLeftButton(const std::shared_ptr<ui::Button>& button);
    // Places a button with its right edge 10 points from the screen's right edge.
    void setNavigationRightButton(const std::shared_ptr<ui::Button>& button);
    // The first button at x 10, the second right against it. Only the buttons given are
    // placed (none, one or two); any further ones are left out.
    void setNavigationLeftButtons(const std::vector<std::shared_ptr<ui::Button>>& buttons);
    // The first button at the right side, the second 8 points to its left. Only the buttons
    // given are placed (none, one or two); any further ones are left out.
    void setNavigationRightButtons(const std::vector<std::shared_ptr<ui::Button>>& buttons);

private:
    double sideButtonTop() const;
    static double screenWidth();
    void placeButton(const std::shared_ptr<ui::Button>& button, double x);

    std::shared_ptr<ui::View> m_navigationView;
    std::shared_ptr<ui::Label> m_navigationTitle;
    std::shared_ptr<ui::Button> m_navigationLeftButton;
};
