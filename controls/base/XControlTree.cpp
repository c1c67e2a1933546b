/*
 * Works from a control to its node rather than searching down from the root: Relink lets the
 * owner's node reposition the control's node, and FindNode climbs the parent chain.
 */
#include "controls/base/XControlTree.h"

#include "controls/base/XControl.h"
#include "controls/base/XControlNode.h"

XControlTree::~XControlTree() = default;

void XControlTree::Relink(XControl* control, XControl* owner)
{
    if (control == nullptr || owner == nullptr)
        return;
    XControlNode* node = control->GetTreeNode();
    XControlNode* owner_node = owner->GetTreeNode();
    if (node != nullptr && owner_node != nullptr)
        owner_node->Reposition(node);
}

XControlNode* XControlTree::FindNode(const XControl* control) const
{
    if (control == nullptr || this->root == nullptr)
        return nullptr;
    // Walk up from the control's node: it is reachable when the chain ends
    // at the root.
    XControlNode* node = control->GetTreeNode();
    // The climb starts at the node itself, so the root control is found too; a subtree cut off
    // from the tree runs out of parents and gives null.
    for (XControlNode* up = node; up != nullptr; up = up->GetParent())
        if (up == this->root)
            return node;
    return nullptr;
}
