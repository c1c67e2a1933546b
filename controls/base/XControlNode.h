// A control's place in the control tree: its children ordered by z-order,
// equal z-orders in order of insertion. The tree owns the nodes; a node's
// children do not own the child nodes. The children are kept in one
// array, sorted by z-order: the frame's walks go through every child of a
// large board, and an array is read far faster than a tree of nodes.
#pragma once

#include <cstddef>
#include <vector>

class XControl;

class XControlNode {
public:
    explicit XControlNode(XControl* x_control) : control(x_control) {}

    XControl* GetControl() const { return this->control; }
    XControlNode* GetParent() const { return this->parent; }
    bool HasChildren() const { return !this->children.empty(); }
    int ChildCount() const { return static_cast<int>(this->children.size()); }

    // Inserted after the children with the same z-order; a node without a
    // control is not inserted.
    void AddChild(XControlNode* child);
    // Takes the child out of this node's children; the child node lives on.
    void TakeChild(XControlNode* child);
    // Takes the child out and frees it; the grandchildren's nodes lose their
    // parent link but are not freed.
    void RemoveChild(XControlNode* child);
    bool HoldsChild(const XControlNode* child) const;
    // The child's place among the children in z-order; -1 when it is none.
    int IndexOf(const XControlNode* child) const;
    // Puts the child where its control's z-order now places it, after the
    // children of that z-order, as taking it out and adding it again does;
    // false when it is no child of this node.
    bool Reposition(XControlNode* child);

    // The children's controls in z-order as they are now. Every walk works on
    // such a snapshot, so a walk inside a walk, or a handler that adds or
    // deletes controls during a walk, leaves the outer walk intact; walkers
    // skip snapshot entries that are no longer live (XControl::IsLive).
    std::vector<XControl*> ChildControls() const;
    std::vector<XControlNode*> ChildNodes() const;
    // The node's running walk over such a snapshot, taken by BeginWalk:
    // NextChild hands out the next child node whose control is still live,
    // and null once the walk has gone through as many children as the node
    // had when it began. One walk per node at a time (BeginWalk starts it
    // over), so only walks whose calls never walk the same node again use
    // it, as the lookup by name does.
    void BeginWalk();
    XControlNode* NextChild();
    // The children's controls in z-order without a snapshot, for walks
    // that only read (nothing they call adds, moves or deletes a control).
    template <class Visit>
    void ReadChildControls(Visit visit) const
    {
        for (const Child& entry : this->children)
            visit(entry.control);
    }
    // The same for the child nodes: visit(node, its control).
    template <class Visit>
    void ReadChildNodes(Visit visit) const
    {
        for (const Child& entry : this->children)
            visit(entry.node, entry.control);
    }

private:
    // The child's index, found among the children of the z-order its entry
    // holds; -1 when it is none.
    int Find(const XControlNode* child) const;

    XControl* control;              // not owned
    XControlNode* parent = nullptr; // not owned
    int entry_z_order = 0;          // what the parent's entry for this node holds
    // Sorted by the z-order they had when inserted, stable; the control
    // is the node's own, kept here so a walk need not visit the node.
    struct Child {
        int z_order;
        XControlNode* node;
        XControl* control;
    };
    std::vector<Child> children;
    std::vector<XControl*> walk; // the running walk's snapshot
    size_t walk_visited = 0;
};
