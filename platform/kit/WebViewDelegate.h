#pragma once

namespace kit {

class WebView;

// What a web view tells its owner; called on the main thread.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // The page and every picture it shows are in (a failed load reports nothing).
    virtual void webViewDidFinishLoad(WebView& /*webView*/) {}
};

} // namespace kit
