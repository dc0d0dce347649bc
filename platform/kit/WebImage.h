#pragma once

#include "platform/kit/WebImageManager.h"

#include <string>

namespace ui {
class Button;
class ImageView;
}

namespace kit::WebImage {

// Shows the image at `url` in the image view. An image held in memory shows at once;
// otherwise the placeholder (an image asset by name; none for an empty name) shows at once and
// the image, from the loader's disk cache or the network, replaces it on the main thread when
// it arrives. An empty or malformed URL, a failed load, or a URL that failed before (unless
// `options` has WebImageRetryFailed) leaves the placeholder. A new call on the same view
// replaces the earlier one: a late image for an earlier URL is not shown.
void setImage(ui::ImageView& view, const std::string& url, const std::string& placeholderName,
              unsigned options = WebImageOptionNone);

// Sets the button's background image for the normal state from `url`, without placeholder:
// the background is cleared first and stays empty while loading and after a failure.
void setBackgroundImage(ui::Button& button, const std::string& url, unsigned options = WebImageOptionNone);

} // namespace kit::WebImage
