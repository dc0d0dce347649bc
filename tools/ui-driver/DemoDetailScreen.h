#pragma once

#include "tools/ui-driver/DemoScreen.h"

namespace uidriver {

// A chapter's page: a banner with a gradient under its white caption, and a button that
// marks the chapter as kept.
class DemoDetailScreen : public DemoScreen {
public:
    explicit DemoDetailScreen(std::string title) : DemoScreen(title), m_chapter(std::move(title)) {}
    void viewDidLoad() override;

private:
    std::string m_chapter;
};

} // namespace uidriver
