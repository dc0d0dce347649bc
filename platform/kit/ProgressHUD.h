#pragma once

#include "platform/kit/StatusPresenter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kit {

class ProgressHUDView;

// The colours of the indicator's box: light (white box, dark content) or dark (dark box,
// white content).
enum class HUDStyle { Light, Dark };
// How the spinner turns: a ring of spokes stepping round (native) or of dots (flat).
enum class HUDAnimationType { Flat, Native };
// Whether the screen under the indicator stays usable (none) or the indicator takes every
// touch over the whole window (clear).
enum class HUDMaskType { None, Clear };
// What the indicator shows.
enum class HUDKind { None, Spinner, Info, Success, Error };

// The one shared progress indicator of the process. It shows one thing at a time: a spinner
// with or without a text, or an information, success or error message; a new show replaces
// what is shown and dismiss() removes whatever is shown. Messages go away by themselves after
// messageDuration() (at least kMinimumMessageTime), so callers that dismiss sooner end them
// first; a spinner stays until dismissed. Every call may come from any thread: off the main
// thread it is carried over by a main-queue post, in call order. Its view lies over the key
// window's content, above everything else.
class ProgressHUD : public StatusPresenter, public std::enable_shared_from_this<ProgressHUD> {
public:
    static constexpr double kMinimumMessageTime = 5.0;
    static constexpr double kFadeDuration = 0.15;

    // The shared indicator, made on first use. Whether it presents the data layer's status
    // messages is the app's start-up's choice (StatusPresenter::setShared).
    static std::shared_ptr<ProgressHUD> shared();

    ProgressHUD();
    ~ProgressHUD() override;
    ProgressHUD(const ProgressHUD&) = delete;
    ProgressHUD& operator=(const ProgressHUD&) = delete;

    // Looks used by the next show (what is on screen now keeps its look).
    void setDefaultStyle(HUDStyle style);
    void setDefaultAnimationType(HUDAnimationType type);
    void setDefaultMaskType(HUDMaskType type);

    // A spinner without text.
    void show();
    // A spinner with a text.
    void showStatus(const std::string& text) override;
    void showInfo(const std::string& text) override;
    void showSuccess(const std::string& text) override;
    void showError(const std::string& text) override;
    void dismiss() override;

    // State, read on the main thread.
    bool isVisible() const { return m_kind != HUDKind::None; }
    HUDKind kind() const { return m_kind; }
    const std::string& text() const { return m_text; }
    HUDStyle defaultStyle() const { return m_style; }
    HUDAnimationType defaultAnimationType() const { return m_animationType; }
    HUDMaskType defaultMaskType() const { return m_maskType; }
    // The indicator's view while it is in a window (also while it fades out), else null.
    std::shared_ptr<ProgressHUDView> view() const;

    // How long a message with this text stays up by itself: longer texts stay longer, and
    // never less than kMinimumMessageTime.
    static double messageDuration(const std::string& text);

private:
    void onMainThread(std::function<void(ProgressHUD&)> work);
    void present(HUDKind kind, std::string text);
    void removeNow();
    void attachView();
    void scheduleAutomaticDismissal(double after);

    HUDStyle m_style = HUDStyle::Dark;
    HUDAnimationType m_animationType = HUDAnimationType::Native;
    HUDMaskType m_maskType = HUDMaskType::None;
    HUDKind m_kind = HUDKind::None;
    std::string m_text;
    // Grows with every show and dismissal, so a timed dismissal or the end of a fade that
    // belongs to an earlier show does nothing.
    std::uint64_t m_generation = 0;
    std::shared_ptr<ProgressHUDView> m_view;
};

} // namespace kit
