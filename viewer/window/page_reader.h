// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The page as a screen reader reads it: the reading text the layout set (picPA.Reading()),
// each character where the page shows it, the caret and the selection of the page's
// selection, and the links in the order Tab goes through them, each with its role, a name (its
// caption, or the title of the object it opens) and a press that does what a click does.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <QCoreApplication>

#include "platform/access/text.h"

namespace orb::window {

class frmorb;
class LinkControl;

class PageReader : private accessible::TextSurface {
    Q_DECLARE_TR_FUNCTIONS(orb::window::PageReader)

  public:
    explicit PageReader(frmorb& f);
    ~PageReader();
    PageReader(const PageReader&) = delete;
    PageReader& operator=(const PageReader&) = delete;

    // After every layout: the page is named after the topic it shows, and its text and links
    // are read anew.
    void PageLaidOut();
    // The caret moved or the selection changed.
    void SelectionMoved();

  private:
    QString AccessibleText() const override;
    QRect AccessibleCharacterRect(int offset) const override;
    int AccessibleOffsetAt(const QPoint& point) const override;
    accessible::TextRun AccessibleRunAt(int offset) const override;
    int AccessibleCaret() const override;
    void SetAccessibleCaret(int offset) override;
    std::pair<int, int> AccessibleSelection() const override;
    void SetAccessibleSelection(int from, int to) override;
    void AccessibleScrollTo(int from, int to) override;
    int AccessibleLinkCount() const override;
    accessible::Link AccessibleLink(int index) const override;
    int AccessibleLinkOf(const QWidget* widget) const override;
    void AccessiblePressLink(int index) override;
    void AccessibleFocusLink(int index) override;

    // The links a reader reaches, in page order; made again once the arrays changed.
    const std::vector<LinkControl*>& links() const;
    LinkControl* link(int index) const;
    // The title of the object a button or picture opens; empty when the tree names none.
    std::string titleOf(const LinkControl& e) const;
    QWidget* page() const;

    frmorb& f_;
    mutable std::vector<LinkControl*> links_;
    mutable std::unordered_map<const LinkControl*, int> indexOf_;
    mutable std::uint64_t linksAt_ = ~std::uint64_t(0); // the arrays' count of changes then
};

} // namespace orb::window
