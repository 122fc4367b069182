// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tree view: shows a node collection (nodes.h) and follows every change made to it; a
// click or a key that moves the current row changes the collection's selection.
#include "platform/forms/control.h"
#include "platform/forms/controls.h"
#include "platform/forms/nodes.h"

#include <QTreeWidget>

#include <functional>

namespace forms {

class TreeView : public Control, private NodeObserver {
  public:
    explicit TreeView(Control* parent);
    ~TreeView() override;

    NodeCollection Nodes{this};

    Node* SelectedItem() const { return Nodes.SelectedItem(); }
    void setSelectedItem(Node* node) { Nodes.setSelectedItem(node); }
    Node* DropHighlight() const { return Nodes.DropHighlight(); }
    void setDropHighlight(Node* node) { Nodes.setDropHighlight(node); }
    void setImageList(const ImageList* images);
    // Hides the tree while it is filled, so it is drawn once at the end.
    void setVisible(bool visible) override;

    // NodeClick: a node was clicked (before Click). Expand/Collapse: by the user or code.
    std::function<void(Node*)> NodeClick, Expand, Collapse;

  private:
    QTreeWidget* tree() const { return static_cast<QTreeWidget*>(widget()); }
    QIcon iconOf(const Node& n) const;

    void nodeAdded(Node& node) override;
    void nodesCleared() override;
    void nodeChanged(Node& node) override;
    void nodeExpanded(Node& node) override;
    void selectionChanged(Node* selected) override;
    void dropHighlightChanged(Node* before, Node* now) override;
    void scrolledTo(Node& node) override;

    const ImageList* images_ = nullptr;
    bool syncing_ = false; // Qt's signals while the widget follows the collection
};

} // namespace forms
