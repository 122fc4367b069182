// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The page's link controls as the window keeps them: each element is a light value (place,
// Tag, caption, font, visibility, picture) and becomes a widget only while it lies in view,
// so a page of tens of thousands of links costs what its visible part costs, not a widget per
// link. The arrays keep what a control array gives: element 0 the hidden template, elements
// loaded and unloaded by index, the Tag and Caption of each, and one Click for all, raised
// with the element's index.
#include <QColor>
#include <QPixmap>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "viewer/page/controls.h"

namespace orb::window {

class LinkControl {
  public:
    LinkControl(page::LinkArray kind, forms::PictureBox& page, std::uint64_t order);
    ~LinkControl();
    LinkControl(const LinkControl&) = delete;
    LinkControl& operator=(const LinkControl&) = delete;

    page::LinkArray Kind() const { return kind_; }
    const std::string& Tag() const { return tag_; }
    const std::string& Caption() const { return caption_; }
    bool Visible() const { return visible_; }
    int Left() const { return left_; }
    int Top() const { return top_; }
    // As the widget would size itself: a label to its caption, an image to its picture.
    int Width() const;
    int Height() const { return height_; }
    std::uint32_t ForeColor() const;
    std::uint32_t BackColor() const { return backColor_; }
    const std::string& FontName() const { return fontName_; }
    double FontSize() const { return fontSize_; }
    bool FontUnderline() const { return IsLabel(); }
    int MousePointer() const;
    forms::PictureBox* Parent() const { return &page_; }
    const QPixmap& Picture() const { return picture_; }
    bool IsLabel() const { return page::IsLabel(kind_); }

    // Raised when the element's widget is clicked; its array routes it to the array's Click.
    std::function<void()> Click;

    // The element's widget, made now when it has none (the page lets it go again once the
    // element is out of view).
    QWidget* widget();
    // The element whose widget this is; nullptr for another widget. An element that is gone
    // may be named while its widget waits to be deleted: check it against the elements loaded.
    static LinkControl* Of(const QWidget* widget);
    forms::Control* control() const { return control_.get(); }
    // The order the elements were loaded in, across the arrays: later ones lie on top.
    std::uint64_t Order() const { return order_; }

    // What a layout sets; applied to the widget too when there is one.
    void Place(const page::LinkElement& e);
    // A label inside the page's selection shows in the selection's colours; nullptr: in its
    // own again.
    struct Highlight {
        QColor Back, Text;
    };
    void ShowSelected(const Highlight* look);
    // The page is zoomed: buttons and pictures show `zoom` times their size (a label's font
    // comes zoomed from Place).
    void setZoom(double zoom);
    void setPicture(const QPixmap& picture);
    // Makes the widget; true when it was made now.
    bool Realize();
    // Lets the widget go; it is hidden at once and deleted once the event loop has control,
    // so an event still being delivered to it finds it there.
    void Release();

  private:
    void measure();
    int zoomed(int twips) const;
    void apply(forms::Control& c) const;

    page::LinkArray kind_;
    forms::PictureBox& page_;
    std::uint64_t order_;
    std::string tag_, caption_;
    bool visible_ = false;
    int left_ = 0, top_ = 0, height_ = 0;
    std::uint32_t backColor_;
    std::string fontName_ = "MS Sans Serif";
    double fontSize_ = 9.75;
    QPixmap picture_;
    std::optional<Highlight> selected_;
    double zoom_ = 1;
    std::unique_ptr<forms::Control> control_;
};

class LinkControlArray {
  public:
    explicit LinkControlArray(page::LinkArray kind) : kind_(kind) {}

    // Raised by every element, with its index.
    std::function<void(int Index)> Click;

    // The loaded element `index`, or nullptr.
    LinkControl* operator()(int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= elements_.size()) return nullptr;
        return elements_[static_cast<std::size_t>(index)].get();
    }
    // Loads element `index` on the page, replacing one loaded there.
    LinkControl& Load(int index, forms::PictureBox& page, std::uint64_t order);
    void Unload(int index);
    // Loaded elements, the template included.
    int Count() const { return loaded_; }
    // One past the highest index that may be loaded.
    int Bound() const { return static_cast<int>(elements_.size()); }
    page::LinkArray Kind() const { return kind_; }

  private:
    page::LinkArray kind_;
    std::vector<std::unique_ptr<LinkControl>> elements_;
    int loaded_ = 0;
};

} // namespace orb::window
