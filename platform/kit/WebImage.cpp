#include "platform/kit/WebImage.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

#include <cstdint>
#include <functional>
#include <unordered_map>

namespace kit::WebImage {

namespace {

// The latest request of each view: an answer is shown only while its request is the latest.
struct Binding {
    std::weak_ptr<ui::View> view;
    std::uint64_t token = 0;
};

constexpr std::size_t kPruneThreshold = 64;

std::unordered_map<const ui::View*, Binding>& bindings()
{
    static std::unordered_map<const ui::View*, Binding> table;
    return table;
}

std::uint64_t bind(ui::View& view)
{
    static std::uint64_t nextToken = 0;
    auto& table = bindings();
    if (table.size() > kPruneThreshold) std::erase_if(table, [](auto& entry) { return entry.second.view.expired(); });
    table[&view] = Binding{view.shared(), ++nextToken};
    return nextToken;
}

// The view when `token` is still its latest request; the binding ends either way once its
// answer came.
std::shared_ptr<ui::View> takeBinding(const ui::View* key, std::uint64_t token)
{
    auto& table = bindings();
    auto it = table.find(key);
    if (it == table.end() || it->second.token != token) return nullptr;
    auto view = it->second.view.lock();
    table.erase(it);
    return view;
}

// Runs `apply` with the image for `url`: at once from memory, later from the loader, or never
// (nothing to load, or a failed URL the caller does not retry). Returns true when it ran at once.
bool fetch(ui::View& view, const std::string& url, unsigned options,
           std::function<void(ui::View&, std::shared_ptr<ui::Image>)> apply)
{
    LK_ASSERT_MAIN_THREAD();
    auto& manager = WebImageManager::shared();
    std::uint64_t token = bind(view);
    if (auto cached = manager.cachedImage(url)) {
        takeBinding(&view, token);
        apply(view, cached);
        return true;
    }
    if (!WebImageManager::isLoadable(url)) return false;
    if (manager.hasFailed(url) && !(options & WebImageRetryFailed)) return false;
    if (!view.shared()) return false;
    manager.load(url, [key = &view, token, apply = std::move(apply)](std::shared_ptr<ui::Image> image) {
        auto target = takeBinding(key, token);
        if (target && image) apply(*target, std::move(image));
    });
    return false;
}

} // namespace

void setImage(ui::ImageView& view, const std::string& url, const std::string& placeholderName, unsigned options)
{
    auto placeholder = placeholderName.empty() ? nullptr : ui::Image::named(placeholderName);
    bool shown = fetch(view, url, options, [](ui::View& target, std::shared_ptr<ui::Image> image) {
        static_cast<ui::ImageView&>(target).setImage(std::move(image));
    });
    if (!shown) view.setImage(placeholder);
}

void setBackgroundImage(ui::Button& button, const std::string& url, unsigned options)
{
    button.setBackgroundImage(nullptr, ui::ControlStateNormal);
    fetch(button, url, options, [](ui::View& target, std::shared_ptr<ui::Image> image) {
        static_cast<ui::Button&>(target).setBackgroundImage(std::move(image), ui::ControlStateNormal);
    });
}

} // namespace kit::WebImage
