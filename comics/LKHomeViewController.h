#pragma once

#include "comics/LKHomeContentController.h"
#include "frame/LKTabRootViewController.h"

#include <memory>

// The Home tab's root screen, at the bottom of the tab's navigation stack. It asks for the home
// page and, on the first answer, embeds the content screen that shows it; until then the tab
// shows the patterned background and the spinner.
class LKHomeViewController : public LKTabRootViewController {
public:
    static constexpr const char* kHomePageTemplate =
        "/api/mh/getCartoonHomePage.php?appname=%E9%9D%92%E9%BA%A6%E6%BC%AB%E7%94%BB&os=ios";

    using LKTabRootViewController::LKTabRootViewController;
    ~LKHomeViewController() override;

    void viewDidLoad() override;
    void initUI();
    void getHomePageData();

    const std::shared_ptr<LKHomeContentController>& HomeContent() const { return m_homeContent; }
    void setHomeContent(std::shared_ptr<LKHomeContentController> content) { m_homeContent = std::move(content); }

private:
    void showHomePage(const nlohmann::json& responseObject);

    std::shared_ptr<LKHomeContentController> m_homeContent;
};
