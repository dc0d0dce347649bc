#include "news/LKHeadLineNewsController.h"

#include "news/LKNewsSettingKeys.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/TextUtil.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"

namespace {

// The interface file: the web view fills the screen below the 64-point bar.
std::shared_ptr<ui::View> buildArticleScreen(ui::ViewController* owner)
{
    ui::Rect screen = ui::Screen::main().bounds();
    auto root = std::make_shared<ui::View>(screen);
    double top = LKViewController::kNavigationHeight;
    auto web = std::make_shared<kit::WebView>(ui::Rect{0, top, screen.width(), screen.height() - top});
    web->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    root->addSubview(web);
    if (auto* article = dynamic_cast<LKHeadLineNewsController*>(owner)) {
        article->setWebView(web);
        web->setDelegate(article->sharedAs<LKHeadLineNewsController>());
    }
    return root;
}

const ui::NibRegistration kArticleFile(LKHeadLineNewsController::kNibName, buildArticleScreen);

} // namespace

LKHeadLineNewsController::~LKHeadLineNewsController() { foundation::Log::dealloc(__PRETTY_FUNCTION__); }

void LKHeadLineNewsController::viewDidLoad()
{
    LKViewController::viewDidLoad();
    loadFromURL();
    kit::ProgressHUD::shared()->show();
    setNavigationTitleText(m_headLineModel ? m_headLineModel->title().value_or("") : "");
    if (auto web = webView()) {
        web->scrollView()->setShowsVerticalScrollIndicator(false);
        web->scrollView()->setShowsHorizontalScrollIndicator(false);
    }
}

std::string LKHeadLineNewsController::articleURL(const std::string& articleHost, const std::string& newsId)
{
    // The setting names a host and port; an address that already says "http://" is taken as it is.
    std::string address = articleHost.rfind(kArticleScheme, 0) == 0 ? articleHost : kArticleScheme + articleHost;
    // Escaped as one path segment, an id cannot move the request to another path or query.
    return address + foundation::fillTemplate(kArticlePathTemplate, {{kNewsIdWord, newsId}});
}

void LKHeadLineNewsController::loadFromURL()
{
    std::string newsId = m_headLineModel ? m_headLineModel->newsId().value_or("") : "";
    std::string url = articleURL(foundation::Settings::shared().value(LKNewsSettingKeys::kArticleHost), newsId);
    if (auto web = webView()) web->loadRequest(net::URLRequest(url));
}

void LKHeadLineNewsController::webViewDidFinishLoad(kit::WebView&) { kit::ProgressHUD::shared()->dismiss(); }
