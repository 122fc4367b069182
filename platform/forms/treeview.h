// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tree view: shows a node collection (nodes.h) and follows every change made to it; a
// click or a key that moves the current row changes the collection's selection. The widget
// reads the collection through an item model, so a row costs something only while it is on
// the screen, however many nodes the tree holds.
#include "platform/forms/control.h"
#include "platform/forms/controls.h"
#include "platform/forms/nodes.h"

#include <QTreeView>

#include <functional>
#include <memory>
#include <vector>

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

    // The widget's row of a node (an invalid index for none), for tests that click it.
    QModelIndex indexOf(const Node* node) const;

    // NodeClick: a node was clicked (before Click). Expand/Collapse: by the user or code.
    std::function<void(Node*)> NodeClick, Expand, Collapse;

  private:
    class Model;
    class Widget;
    QTreeView* tree() const { return static_cast<QTreeView*>(widget()); }
    QModelIndex indexAt(int index) const;
    Node* nodeOf(const QModelIndex& index) const;
    void expandAll();       // the widget's expanded rows as the collection has them
    void putOff(int index); // its expanded state, for the widget to take later
    void applyExpanded();   // the changes a hidden tree put off

    void nodesAboutToBeAdded(int parent, int row, int count) override;
    void nodesAdded() override;
    void nodesAboutToBeReset() override;
    void nodesReset() override;
    void nodeChanged(int index) override;
    void nodeExpanded(Node& node) override;
    void selectionChanged(Node* selected) override;
    void dropHighlightChanged(Node* before, Node* now) override;
    void scrolledTo(Node& node) override;

    std::unique_ptr<Model> model_;
    std::vector<int> pendingExpanded_; // nodes whose expanded state the widget has yet to take
    int addingTo_ = 0;                 // the parent of the nodes being added
    int scrollTarget_ = 0;             // the node to scroll to once the event loop runs
    bool syncing_ = false;             // Qt's signals while the widget follows the collection
};

} // namespace forms
