#pragma once

#include "platform/ui/View.h"

#include <string>

namespace ui {

// A view a collection view recycles: section headers, footers and (as the base of cells) items.
class CollectionReusableView : public View {
public:
    CollectionReusableView() : CollectionReusableView(Rect{}) {}
    explicit CollectionReusableView(const Rect& frame) : View(frame)
    {
        setBackgroundColor(Color::clear());
        setOpaque(false);
    }

    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
    void setReuseIdentifier(std::string identifier) { m_reuseIdentifier = std::move(identifier); }
    virtual void prepareForReuse() {}

private:
    std::string m_reuseIdentifier;
};

} // namespace ui
