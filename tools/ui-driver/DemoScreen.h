#pragma once

#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace ui {
class Label;
class View;
} // namespace ui

namespace uidriver {

// A screen of the kit demo: a red 64-point bar with a soft shadow, a title and, on pushed
// screens, a back button; the tiled background under it.
class DemoScreen : public ui::ViewController {
public:
    static constexpr double kBarHeight = 64;

    explicit DemoScreen(std::string title) : m_titleText(std::move(title)) {}

    void viewDidLoad() override;
    const std::shared_ptr<ui::View>& bar() const { return m_bar; }

private:
    void addBar();
    void addBackButton();

    std::string m_titleText;
    std::shared_ptr<ui::View> m_bar;
};

} // namespace uidriver
