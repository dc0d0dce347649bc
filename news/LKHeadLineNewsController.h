#pragma once

#include "frame/LKViewController.h"
#include "news/LKHeadLineModel.h"
#include "platform/kit/WebView.h"
#include "platform/kit/WebViewDelegate.h"

#include <memory>
#include <string>

// The article of one headline, a web page from the article host, under the base screen's bar
// with the headline as its title. The progress indicator spins until the page has loaded (a
// page that never loads leaves it spinning until the screen goes). Made from the interface
// file "LKHeadLineNewsController"; the opener sets the headline before the view loads.
class LKHeadLineNewsController : public LKViewController, public kit::WebViewDelegate {
public:
    static constexpr const char* kNibName = "LKHeadLineNewsController";
    static constexpr const char* kArticleScheme = "http://";
    static constexpr const char* kArticlePathTemplate = "/index.php/Index/zxdetail1/id/newsId.html";
    static constexpr const char* kNewsIdWord = "newsId";

    using LKViewController::LKViewController;
    ~LKHeadLineNewsController() override;

    void viewDidLoad() override;

    void loadFromURL();
    // The article's address on the article host (a host and port, or an address starting with
    // "http://"); the id goes in as one encoded path segment.
    static std::string articleURL(const std::string& articleHost, const std::string& newsId);

    void webViewDidFinishLoad(kit::WebView& webView) override;

    const std::shared_ptr<LKHeadLineModel>& headLineModel() const { return m_headLineModel; }
    void setHeadLineModel(std::shared_ptr<LKHeadLineModel> model) { m_headLineModel = std::move(model); }
    std::shared_ptr<kit::WebView> webView() const { return m_webView.lock(); }
    void setWebView(std::weak_ptr<kit::WebView> webView) { m_webView = std::move(webView); }

private:
    std::weak_ptr<kit::WebView> m_webView;
    std::shared_ptr<LKHeadLineModel> m_headLineModel;
};
