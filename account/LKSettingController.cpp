/*
 * Builds the about screen. A registered layout function makes a multi-line text label and a
 * centred disclaimer button and passes both to the controller. viewDidLoad fills the label with
 * the about text, rounds and colours the button and wires its tap to present the disclaimer as an
 * action sheet. Both texts come from fixed templates whose placeholder words are replaced by the
 * blurb and by contact values read from the shared settings under LKContactSettingKeys.
 */
#include "account/LKSettingController.h"

#include "account/LKContactSettingKeys.h"
#include "data/KVB_View.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/TextUtil.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Image.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"

namespace {

constexpr double kMargin = 20;
constexpr double kTextTop = 64 + 20;
// The text block is 330 points tall from top 84, and the button sits 20 points below it, at 434.
constexpr double kTextHeight = 330;
constexpr double kButtonWidth = 160;
constexpr double kButtonHeight = 44;

constexpr const char* kBlurb =
    "海量漫画新资源，新番更新抢先看：三万多部漫画每日免费更新观看，涵盖了日韩、欧美、港台和大陆等地区，拥有多个种类的漫画资源，"
    "随时随地供您挑选，资源内容每日更新，追番必备！";

// One pass over the template, so a contact value never has its own words replaced.
constexpr const char* kAboutTemplate = "BLURB\n"
                                       "\n"
                                       "官方网站：WEBSITE\n"
                                       "邮箱地址：EMAIL\n"
                                       "官方微博：@WEIBO\n"
                                       "交  流  群：①群GROUP1 ②群GROUP2";

constexpr const char* kDisclaimerTemplate =
    "\n"
    "麓岩是一款漫画分享与交流的手机客户端，其漫画内容均来自用户的分享和上传。麓岩无法对未经授权的内容做到完全监控，"
    "对用户的侵权行为不承担任何法律责任，相关责任由上传内容的用户或所链接的网站承担。\n"
    "\n"
    "用户浏览麓岩的内容时，须遵守《中华人民共和国著作权法》及相关法律法规。如作品的著作权人或机构认为麓岩上分享的作品侵犯了其权益，"
    "请提供相关权利证明，并发送邮件至版权联系邮箱（RIGHTS）要求删除，麓岩承诺在核实信息后及时回复并作出调整。\n"
    "\n"
    "麓岩支持保护作者的著作权益，致力于推广优秀的漫画作品，希望与著作权人一起建设健康的漫画生态，"
    "欢迎通过合作邮箱（COOPERATION）与我们洽谈合作!";

// Reads the value for the key from the shared settings each time it is called.
std::string setting(const foundation::SettingKey& key) { return foundation::Settings::shared().value(key); }

std::shared_ptr<ui::View> buildAboutScreen(ui::ViewController* owner)
{
    ui::Rect screen = ui::Screen::main().bounds();
    auto root = std::make_shared<ui::View>(screen);
    auto text = std::make_shared<ui::Label>(ui::Rect{kMargin, kTextTop, screen.width() - 2 * kMargin, kTextHeight});
    text->setFont(ui::Font::systemFont(15));
    text->setTextColor(LKColors::navy());
    // Zero lines lets the text wrap onto as many lines as fit in the 330-point height.
    text->setNumberOfLines(0);
    root->addSubview(text);
    auto button = ui::Button::make(ui::ButtonType::Custom, {(screen.width() - kButtonWidth) / 2,
                                                            kTextTop + kTextHeight + 20, kButtonWidth, kButtonHeight});
    button->setTitle(std::string(LKSettingController::kDisclaimerTitle), ui::ControlStateNormal);
    button->setTitleColor(ui::Color::white(), ui::ControlStateNormal);
    button->titleLabel().setFont(ui::Font::boldSystemFont(16));
    root->addSubview(button);
    // For another controller type nothing is handed over, and viewDidLoad then finds no label or
    // button.
    if (auto* about = dynamic_cast<LKSettingController*>(owner)) {
        about->setAboutUS(text);
        about->setAboutCopyRight(button);
    }
    return root;
}

const ui::NibRegistration kAboutFile(LKSettingController::kNibName, buildAboutScreen);

} // namespace

LKSettingController::~LKSettingController() { foundation::Log::dealloc(__PRETTY_FUNCTION__); }

std::string LKSettingController::aboutText()
{
    using Keys = LKContactSettingKeys;
    std::string website = setting(Keys::kOfficialWebsite), email = setting(Keys::kContactEmail),
                weibo = setting(Keys::kOfficialWeibo), first = setting(Keys::kQQGroupFirst),
                second = setting(Keys::kQQGroupSecond);
    // Settings are read on every call, so a changed contact value shows the next time the screen
    // loads; only the blurb is fixed text.
    return foundation::fillText(kAboutTemplate, {{"BLURB", kBlurb},
                                                {"WEBSITE", website},
                                                {"EMAIL", email},
                                                {"WEIBO", weibo},
                                                {"GROUP1", first},
                                                {"GROUP2", second}});
}

std::string LKSettingController::disclaimerText()
{
    std::string rights = setting(LKContactSettingKeys::kRightsEmail);
    std::string cooperation = setting(LKContactSettingKeys::kCooperationEmail);
    // The disclaimer's two placeholders take the rights and cooperation mail values from the
    // settings.
    return foundation::fillText(kDisclaimerTemplate, {{"RIGHTS", rights}, {"COOPERATION", cooperation}});
}

void LKSettingController::viewDidLoad()
{
    LKViewController::viewDidLoad();
    setNavigationTitleText("设置");
    view()->setBackgroundColor(ui::Color::pattern(ui::Image::named("home_bg")));
    if (auto label = aboutUS()) label->setText(aboutText());
    if (auto button = aboutCopyRight()) {
        KVB_View::setCornerRadius(*button, kButtonCornerRadius);
        button->setBackgroundColor(brandRed());
        std::weak_ptr<LKSettingController> weak = weakAs<LKSettingController>();
        // The weak capture keeps the button from holding the screen alive after it is closed.
        button->addTarget(weak, [weak](ui::Control&) {
            if (auto self = weak.lock()) self->pushToAboutCopyRight();
        }, ui::ControlEventTouchUpInside);
    }
}

std::shared_ptr<ui::AlertController> LKSettingController::pushToAboutCopyRight()
{
    // The disclaimer template begins with a newline, which leaves a blank line between the title
    // and the text.
    auto sheet = ui::AlertController::make(std::string(kDisclaimerTitle), disclaimerText(),
                                           ui::AlertControllerStyle::ActionSheet);
    // The attributed title sets the title's font size to kDisclaimerTitleFontSize.
    sheet->setAttributedTitle({kDisclaimerTitle, ui::Font::systemFont(kDisclaimerTitleFontSize), std::nullopt});
    sheet->addAction(ui::AlertAction::make("确定", ui::AlertActionStyle::Cancel));
    // The sheet is built when its view loads, so the tint comes after its only action.
    sheet->view()->setTintColor(brandRed());
    presentViewController(sheet, true);
    // The sheet is returned for callers, but the button's handler ignores it.
    return sheet;
}
