#include "controls/base/XControlNode.h"

#include "controls/base/XControl.h"

#include <algorithm>

void XControlNode::AddChild(XControlNode* child)
{
    if (child == nullptr || child->control == nullptr)
        return;
    // After the children with the same z-order.
    const int z = child->control->GetZOrder();
    const auto at = std::upper_bound(this->children.begin(), this->children.end(), z,
                                     [](int key, const Child& entry) { return key < entry.z_order; });
    this->children.insert(at, {z, child, child->control});
    child->parent = this;
}

void XControlNode::TakeChild(XControlNode* child)
{
    for (auto it = this->children.begin(); it != this->children.end(); ++it) {
        if (it->node == child) {
            this->children.erase(it);
            child->parent = nullptr;
            return;
        }
    }
}

void XControlNode::RemoveChild(XControlNode* child)
{
    if (child == nullptr || !this->HoldsChild(child))
        return;
    this->TakeChild(child);
    for (auto& entry : child->children)
        entry.node->parent = nullptr;
    delete child;
}

bool XControlNode::HoldsChild(const XControlNode* child) const
{
    for (const auto& entry : this->children)
        if (entry.node == child)
            return true;
    return false;
}

int XControlNode::IndexOf(const XControlNode* child) const
{
    if (child == nullptr || child->control == nullptr)
        return -1;
    // Among the children of its z-order first; its entry keeps the z-order
    // it had when inserted, so a miss looks at them all.
    const int z = child->control->GetZOrder();
    auto at = std::lower_bound(this->children.begin(), this->children.end(), z,
                               [](const Child& entry, int key) { return entry.z_order < key; });
    for (; at != this->children.end() && at->z_order == z; ++at)
        if (at->node == child)
            return static_cast<int>(at - this->children.begin());
    for (auto it = this->children.begin(); it != this->children.end(); ++it)
        if (it->node == child)
            return static_cast<int>(it - this->children.begin());
    return -1;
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
