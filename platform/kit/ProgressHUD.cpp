#include "platform/kit/ProgressHUD.h"

#include "platform/foundation/Environment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kit/ProgressHUDView.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace kit {

namespace {

// Reading time added per character of a message, on top of a fixed half second.
constexpr double kSecondsPerCharacter = 0.06;
constexpr double kBaseMessageTime = 0.5;

std::size_t countCharacters(const std::string& text)
{
    // UTF-8 continuation bytes do not start a character.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

std::shared_ptr<ProgressHUD> ProgressHUD::shared()
{
    return foundation::Environment::current().service<ProgressHUD>();
}

ProgressHUD::ProgressHUD() = default;

ProgressHUD::~ProgressHUD()
{
    // An indicator that goes away takes its view out of the window with it.
    if (foundation::RunLoop::isMainThread()) removeNow();
}

double ProgressHUD::messageDuration(const std::string& text)
{
    return std::max(kMinimumMessageTime, kBaseMessageTime + kSecondsPerCharacter * double(countCharacters(text)));
}

void ProgressHUD::onMainThread(std::function<void(ProgressHUD&)> work)
{
    if (foundation::RunLoop::isMainThread()) {
        work(*this);
        return;
    }
    // The post keeps the indicator alive until it ran.
    foundation::RunLoop::main().post([self = shared_from_this(), work = std::move(work)] { work(*self); });
}

void ProgressHUD::setDefaultStyle(HUDStyle style)
{
    onMainThread([style](ProgressHUD& hud) { hud.m_style = style; });
}

void ProgressHUD::setDefaultAnimationType(HUDAnimationType type)
{
    onMainThread([type](ProgressHUD& hud) { hud.m_animationType = type; });
}

void ProgressHUD::setDefaultMaskType(HUDMaskType type)
{
    onMainThread([type](ProgressHUD& hud) { hud.m_maskType = type; });
}

void ProgressHUD::show() { showStatus(std::string()); }

void ProgressHUD::showStatus(const std::string& text)
{
    onMainThread([text](ProgressHUD& hud) { hud.present(HUDKind::Spinner, text); });
}

void ProgressHUD::showInfo(const std::string& text)
{
    onMainThread([text](ProgressHUD& hud) { hud.present(HUDKind::Info, text); });
}

void ProgressHUD::showSuccess(const std::string& text)
{
    onMainThread([text](ProgressHUD& hud) { hud.present(HUDKind::Success, text); });
}

void ProgressHUD::showError(const std::string& text)
{
    onMainThread([text](ProgressHUD& hud) { hud.present(HUDKind::Error, text); });
}

void ProgressHUD::present(HUDKind kind, std::string text)
{
    ++m_generation;
    m_kind = kind;
    m_text = std::move(text);
    if (!m_view) m_view = std::make_shared<ProgressHUDView>();
    m_view->configure(kind, m_text, m_style, m_animationType);
    m_view->setUserInteractionEnabled(m_maskType != HUDMaskType::None);
    attachView();
    if (kind != HUDKind::Spinner) scheduleAutomaticDismissal(messageDuration(m_text));
}

void ProgressHUD::attachView()
{
    ui::Window* window = ui::Window::keyWindow();
    if (!window) return;
    // A replacement shows in place; an indicator that was gone fades in, and one that was
    // fading out comes back from where the fade had got to.
    double shownAlpha = m_view->superview() == window ? m_view->presentationAlpha() : 0.0;
    m_view->removeAllAnimations();
    m_view->setFrame(window->bounds());
    m_view->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    // The window keeps it above whatever comes into it later, a new root's view included.
    window->addOverlaySubview(m_view);
    m_view->setAlpha(shownAlpha);
    if (shownAlpha < 1) ui::View::animate(kFadeDuration, [view = m_view] { view->setAlpha(1); });
}

void ProgressHUD::scheduleAutomaticDismissal(double after)
{
    std::weak_ptr<ProgressHUD> weak = weak_from_this();
    std::uint64_t generation = m_generation;
    foundation::RunLoop::main().postDelayed(after, [weak, generation] {
        auto hud = weak.lock();
        if (hud && hud->m_generation == generation) hud->dismiss();
    });
}

void ProgressHUD::dismiss()
{
    onMainThread([](ProgressHUD& hud) {
        if (hud.m_kind == HUDKind::None) return;
        ++hud.m_generation;
        hud.m_kind = HUDKind::None;
        hud.m_text.clear();
        if (!hud.m_view || !hud.m_view->superview()) return;
        // The screen under it is usable again at once, while the box fades out.
        hud.m_view->setUserInteractionEnabled(false);
        std::weak_ptr<ProgressHUD> weak = hud.weak_from_this();
        std::uint64_t generation = hud.m_generation;
        ui::View::animate(kFadeDuration, [view = hud.m_view] { view->setAlpha(0); }, [weak, generation](bool) {
            auto self = weak.lock();
            if (self && self->m_generation == generation) self->removeNow();
        });
    });
}

void ProgressHUD::removeNow()
{
    if (!m_view) return;
    m_view->stopAnimating();
    m_view->removeFromSuperview();
}

std::shared_ptr<ProgressHUDView> ProgressHUD::view() const
{
    return m_view && m_view->superview() ? m_view : nullptr;
}

} // namespace kit
