/*
 * Stores each tab item's title, images and per-state title attributes, and calls the change
 * handler after every setter. Process-wide appearance attributes live in a TabBarItemAppearance
 * service of the current environment. That service holds one set for the selected state and one
 * set for every other state. titleTextAttributes resolves each field in three layers: the item's
 * own value, then the appearance value, then a built-in default.
 */
#include "platform/ui/TabBarItem.h"

#include "platform/foundation/Environment.h"

namespace ui {

namespace {

// The title attributes every item takes unless it sets its own (main thread only).
struct TabBarItemAppearance {
    TextAttributes normal;
    TextAttributes selected;
};

TextAttributes& appearance(ControlState state)
{
    // Every state other than ControlStateSelected shares the normal set.
    auto& shared = *foundation::Environment::current().service<TabBarItemAppearance>();
    return state == ControlStateSelected ? shared.selected : shared.normal;
}

// Fills only the fields left unset in own; any field own already has is kept.
TextAttributes merged(const TextAttributes& own, const TextAttributes& fallback)
{
    TextAttributes a = own;
    if (!a.foregroundColor) a.foregroundColor = fallback.foregroundColor;
    if (!a.font) a.font = fallback.font;
    return a;
}

} // namespace

void TabBarItem::changed()
{
    if (m_onChange) m_onChange();
}

void TabBarItem::setTitle(std::string title)
{
    m_title = std::move(title);
    changed();
}

void TabBarItem::setImage(std::shared_ptr<Image> image)
{
    m_image = std::move(image);
    changed();
}

void TabBarItem::setSelectedImage(std::shared_ptr<Image> image)
{
    m_selectedImage = std::move(image);
    changed();
}

void TabBarItem::setTitleTextAttributes(const TextAttributes& attributes, ControlState state)
{
    (state == ControlStateSelected ? m_selected : m_normal) = attributes;
    changed();
}

TextAttributes TabBarItem::titleTextAttributes(ControlState state) const
{
    const TextAttributes& own = state == ControlStateSelected ? m_selected : m_normal;
    TextAttributes defaults;
    defaults.foregroundColor = state == ControlStateSelected ? Color::systemBlue() : Color::gray();
    defaults.font = Font::systemFont(10);
    // Example: an item with only a font set, under an appearance whose selected colour is set,
    // gets its own font with the appearance colour when selected. When normal, it gets its own
    // font with gray.
    return merged(merged(own, appearance(state)), defaults);
}

void TabBarItem::setAppearanceTitleTextAttributes(const TextAttributes& attributes, ControlState state)
{
    // States other than selected, such as highlighted, all write the shared normal set.
    appearance(state == ControlStateSelected ? ControlStateSelected : ControlStateNormal) = attributes;
}

TextAttributes TabBarItem::appearanceTitleTextAttributes(ControlState state)
{
    return appearance(state == ControlStateSelected ? ControlStateSelected : ControlStateNormal);
}

} // namespace ui
