/*
 * Keeps the children of a tree node in z-order and adds, drops, moves and walks them. An entry's
 * order is stored twice, in the array and in the child's entry_z_order; Find needs the two to be
 * equal for its binary search, so they change together. When a control's z-order changes, the
 * array keeps the old value until Reposition is called. ChildControls, ChildNodes and NextChild
 * work on copies, so the array may change during such a walk.
 */
#include "controls/base/XControlNode.h"

#include "controls/base/XControl.h"

#include <algorithm>

void XControlNode::AddChild(XControlNode* child)
{
    if (child == nullptr || child->control == nullptr)
        return;
    // After the children with the same z-order.
    const int z = child->control->GetZOrder();
    // With children of orders 1, 2, 2 and 5, a new one of order 2 goes to index 3.
    const auto at = std::upper_bound(this->children.begin(), this->children.end(), z,
                                     [](int key, const Child& entry) { return key < entry.z_order; });
    this->children.insert(at, {z, child, child->control});
    child->parent = this;
    child->entry_z_order = z;
}

void XControlNode::TakeChild(XControlNode* child)
{
    const int at = Find(child);
    if (at < 0)
        return;
    this->children.erase(this->children.begin() + at);
    child->parent = nullptr;
}

void XControlNode::RemoveChild(XControlNode* child)
{
    if (child == nullptr || !this->HoldsChild(child))
        return;
    this->TakeChild(child);
    // The grandchildren would otherwise keep a parent pointer to the freed node.
    for (auto& entry : child->children)
        entry.node->parent = nullptr;
    delete child;
}

bool XControlNode::HoldsChild(const XControlNode* child) const
{
    return Find(child) >= 0;
}

// Unlike in HoldsChild, a child without a control counts as none.
int XControlNode::IndexOf(const XControlNode* child) const
{
    if (child == nullptr || child->control == nullptr)
        return -1;
    return Find(child);
}

int XControlNode::Find(const XControlNode* child) const
{
    // A node is among the children of its parent only.
    if (child == nullptr || child->parent != this)
        return -1;
    // The stored order is used, not the control's present one, which may have changed since the
    // entry was made.
    const int z = child->entry_z_order;
    auto at = std::lower_bound(this->children.begin(), this->children.end(), z,
                               [](const Child& entry, int key) { return entry.z_order < key; });
    for (; at != this->children.end() && at->z_order == z; ++at)
        if (at->node == child)
            return static_cast<int>(at - this->children.begin());
    return -1;
}

bool XControlNode::Reposition(XControlNode* child)
{
    const int index = Find(child);
    if (index < 0 || child->control == nullptr)
        return false;
    const int z = child->control->GetZOrder();
    const auto from = this->children.begin() + index;
    // The entries between the old place and the new one shift by one. The
    // new place lies on the side of the old one the z-order moved to.
    const auto later = [](int key, const Child& entry) { return key < entry.z_order; };
    // With A at 1, B at 2, C at 3 and A now moved to 2, the search starts after A and stops at C.
    // B shifts down and A follows it, giving B, A, C.
    const auto to = z >= from->z_order ? std::upper_bound(from + 1, this->children.end(), z, later)
                                       : std::upper_bound(this->children.begin(), from, z, later);
    // The entries are plain values: shifting them is a block move.
    Child entry = *from;
    entry.z_order = z;
    if (to > from) {
        std::move(from + 1, to, from);
        *(to - 1) = entry;
    } else {
        std::move_backward(to, from, from + 1);
        *to = entry;
    }
    child->entry_z_order = z;
    return true;
}

std::vector<XControl*> XControlNode::ChildControls() const
{
    std::vector<XControl*> controls;
    controls.reserve(this->children.size());
    for (const auto& entry : this->children)
        controls.push_back(entry.control);
    return controls;
}

std::vector<XControlNode*> XControlNode::ChildNodes() const
{
    std::vector<XControlNode*> nodes;
    nodes.reserve(this->children.size());
    for (const auto& entry : this->children)
        nodes.push_back(entry.node);
    return nodes;
}

void XControlNode::BeginWalk()
{
    this->walk.clear();
    for (const Child& entry : this->children)
        this->walk.push_back(entry.control);
    this->walk_visited = 0;
}

XControlNode* XControlNode::NextChild()
{
    while (this->walk_visited < this->walk.size()) {
        XControl* child = this->walk[this->walk_visited++];
        // The snapshot holds controls rather than nodes, because IsLive can be asked about a
        // control before anything of it is read.
        if (XControl::IsLive(child) && child->GetTreeNode() != nullptr)
            return child->GetTreeNode();
    }
    // Over: the snapshot goes.
    std::vector<XControl*>().swap(this->walk);
    this->walk_visited = 0;
    return nullptr;
}
