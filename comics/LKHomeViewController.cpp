/*
 * Runs the home tab's root. On load it shows a progress indicator, makes the content controller
 * and requests the home page. The answer becomes a record for the content controller. The
 * controller is attached as a child on the first answer only, and then the indicator is dismissed.
 * The failure handler is empty, so nothing is attached and the indicator stays up.
 */
#include "comics/LKHomeViewController.h"

#include "data/LKHttpRequest.h"
#include "frame/LKServerAddress.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/kit/ProgressHUD.h"

LKHomeViewController::~LKHomeViewController() { foundation::Log::dealloc(__PRETTY_FUNCTION__); }

void LKHomeViewController::viewDidLoad()
{
    LKViewController::viewDidLoad();
    foundation::Log::line("根目录  " + foundation::Sandbox::home().string());
    initUI();
    getHomePageData();
}

void LKHomeViewController::initUI()
{
    kit::ProgressHUD::shared()->show();
    // The root's own bar stays hidden, and the content controller fades in its own.
    setNavigationAlpha(0);
    m_homeContent = std::make_shared<LKHomeContentController>(LKHomeContentController::kNibName);
}

void LKHomeViewController::getHomePageData()
{
    std::string url = LKServerAddress::urlWithPath(kHomePageTemplate);
    // The tab root lives as long as the tab bar, so the answer may hold it.
    auto self = sharedAs<LKHomeViewController>();
    LKHttpRequest::getDataWithURL(
        url, nullptr, [self](const nlohmann::json& responseObject) { self->showHomePage(responseObject); },
        [](const net::HttpError&) {});
}

void LKHomeViewController::showHomePage(const nlohmann::json& responseObject)
{
    // Anything but a complete home-page object gives no record: empty sections, no banner.
    m_homeContent->setHomePageModel(LKHomePageModel::fromJSON(responseObject));
    // Attached once. Later answers only replace the record.
    if (!isChild(m_homeContent.get())) {
        // The frame is set before attaching, so the content fills the root's bounds.
        m_homeContent->view()->setFrame(view()->bounds());
        addChildViewController(m_homeContent);
        view()->addSubview(m_homeContent->view());
    }
    kit::ProgressHUD::shared()->dismiss();
}
