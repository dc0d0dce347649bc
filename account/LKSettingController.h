#pragma once

#include "frame/LKViewController.h"

#include <memory>
#include <string>

namespace ui {
class AlertController;
}

// The about screen, titled "设置": the fixed about text and a button that opens the disclaimer
// in an action sheet. The contact values in both texts are settings.
class LKSettingController : public LKViewController {
public:
    static constexpr const char* kNibName = "LKSettingController";
    static constexpr const char* kDisclaimerTitle = "免责声明";
    static constexpr double kDisclaimerTitleFontSize = 20;
    static constexpr double kButtonCornerRadius = 10;

    using LKViewController::LKViewController;
    ~LKSettingController() override;

    void viewDidLoad() override;
    // Presents the disclaimer sheet; returns it.
    std::shared_ptr<ui::AlertController> pushToAboutCopyRight();

    // The six lines of the about text and the three paragraphs of the disclaimer, with the
    // contact values of the settings.
    static std::string aboutText();
    static std::string disclaimerText();

    std::shared_ptr<ui::Label> aboutUS() const { return m_aboutUS.lock(); }
    void setAboutUS(const std::shared_ptr<ui::Label>& label) { m_aboutUS = label; }
    std::shared_ptr<ui::Button> aboutCopyRight() const { return m_aboutCopyRight.lock(); }
    void setAboutCopyRight(const std::shared_ptr<ui::Button>& button) { m_aboutCopyRight = button; }

private:
    std::weak_ptr<ui::Label> m_aboutUS;
    std::weak_ptr<ui::Button> m_aboutCopyRight;
};
