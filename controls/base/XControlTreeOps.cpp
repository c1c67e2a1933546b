// The control tree: attaching and detaching, z-order, lookup by name and
// the subtree walks. Every walk works on a snapshot of each node's
// children and skips entries destroyed meanwhile.
#include "controls/base/XControl.h"

#include "controls/base/XControlNode.h"
#include "controls/base/XControlTree.h"
#include "platform/UpwardCalls.h"
#include "platform/XCanvas.h"

namespace {

// A container that is null or has no node falls back to the root, so callers that recurse must
// check the child's node themselves. The result is null when there is no tree or no root.
XControlNode* StartNode(XControl* container)
{
    if (container != nullptr && container->GetTreeNode() != nullptr)
        return container->GetTreeNode();
    XControlTree* tree = XControl::GetTree();
    return tree == nullptr ? nullptr : tree->GetRoot();
}

// Pre-order, on each node's running walk: nothing here walks a node twice.
bool FindIn(XControlNode* node, const std::string& name, XControl** found)
{
    // The walk position lives in the node, so the recursion below moves only the child's position
    // and this loop resumes where it stopped.
    node->BeginWalk();
    while (XControlNode* child_node = node->NextChild()) {
        XControl* child = child_node->GetControl();
        if (child->GetName() == name) {
            *found = child;
            return true;
        }
        if (FindIn(child_node, name, found))
            return true;
    }
    return false;
}

} // namespace

XControl* XControl::GetRootControl()
{
    if (tree == nullptr || tree->GetRoot() == nullptr)
        return nullptr;
    return tree->GetRoot()->GetControl();
}

const XControlNode* XControl::ChildrenNode(XControl* container)
{
    return StartNode(container);
}

std::vector<XControl*> XControl::Children(XControl* container)
{
    std::vector<XControl*> live;
    XControlNode* node = StartNode(container);
    if (node == nullptr || !node->HasChildren())
        return live;
    for (XControl* child : node->ChildControls())
        if (IsLive(child))
            live.push_back(child);
    return live;
}

bool XControl::AttachToOwner(XControl* control, XControl* x_owner)
{
    if (control == nullptr)
        return false;
    ForgetHitMemo();
    if (tree == nullptr)
        tree = new XControlTree();
    XControl* root = GetRootControl();
    // A control made without an owner goes under the existing root; the first control finds none
    // and becomes the root below.
    if (x_owner == nullptr && root != nullptr)
        x_owner = root;
    control->owner = x_owner;
    auto* node = new XControlNode(control);
    if (tree->GetRoot() == nullptr && x_owner == nullptr)
        tree->SetRoot(node);
    else if (x_owner != nullptr && x_owner->tree_node != nullptr)
        x_owner->tree_node->AddChild(node);
    control->tree_node = node;
    // A newcomer only widens what the children reach.
    control->NoteExtent(0, 0);
    if (x_owner != nullptr && x_owner->type_code == xct_scrollbox && control->scroll_with_parent != 0 &&
        control->type_code != xct_scrollbar && control->type_code != xct_scrollingcontrol)
        control->UpdateContentSize(x_owner);
    control->tab_order = ++router.last_tab_order;
    // The form is activated again; the keys stay where the player put them.
    if (!KeepsKeyboardControl())
        Upward().SetActiveForm(Upward().ActiveForm());
    return true;
}

bool XControl::DetachFromOwner(XControl* control)
{
    if (control == nullptr)
        return false;
    XControlNode* node = control->tree_node;
    if (node == nullptr)
        return true;
    ForgetHitMemo();
    // Removal can shrink what the children reach, so the stored extent is dropped here, while
    // attaching only widens it.
    if (control->owner != nullptr)
        control->owner->extent_known = 0;
    control->extent_known = 0;
    if (XControlNode* parent = node->GetParent())
        parent->RemoveChild(node);
    else {
        // A node without a parent is the root or was orphaned earlier. The root pointer is cleared
        // before the node is deleted, and the children are taken out so that they survive it.
        if (tree != nullptr && tree->GetRoot() == node)
            tree->SetRoot(nullptr);
        for (XControlNode* child : node->ChildNodes())
            node->TakeChild(child);
        delete node;
    }
    control->tree_node = nullptr;
    return true;
}

// Clears each child's owner as well as its tree link, so a later DetachFromOwner of that child
// touches neither this control nor its node.
void XControl::OrphanChildren()
{
    if (this->tree_node == nullptr)
        return;
    ForgetHitMemo();
    this->extent_known = 0;
    // A child that outlives its owner keeps its own subtree but leaves the
    // tree: it is neither drawn, hit nor found until it is destroyed.
    for (XControlNode* child : this->tree_node->ChildNodes()) {
        this->tree_node->TakeChild(child);
        if (XControl* control = child->GetControl())
            control->owner = nullptr;
    }
}

void XControl::SetZOrder(int z)
{
    if (z < 0)
        return;
    if (this->owner != nullptr)
        this->owner->Invalidate(true);
    // The new value must be stored before Relink, which inserts the node by the control's current
    // z-order.
    this->z_order = z;
    NoteHitChange(this);
    if (tree != nullptr)
        tree->Relink(this, this->owner);
    if (this->canvas != nullptr)
        this->canvas->SetZOrder(z);
}

// The answer is left in found_control, null when nothing matches. The container itself is not
// compared, and among equal names the first in pre-order wins.
void XControl::FindObject(XControl* container, std::string x_name)
{
    found_control = nullptr;
    XControlNode* node = StartNode(container);
    if (node != nullptr)
        FindIn(node, x_name, &found_control);
}

// Direct children get the given depth and their children one more: a call with 1 gives
// grandchildren 2.
void XControl::SetTreeDepth(XControl* container, int depth)
{
    for (XControl* child : Children(container)) {
        child->tree_depth = depth;
        // The node check keeps StartNode from falling back to the root, which would start the
        // recursion over from the top.
        if (child->tree_node != nullptr && child->tree_node->HasChildren())
            SetTreeDepth(child, depth + 1);
    }
}

void XControl::UpdateSubtreePositions(XControl* container)
{
    const XControlNode* node = StartNode(container);
    if (node == nullptr || !node->HasChildren())
        return;
    for (XControl* child : Children(container)) {
        UpdateAbsPosition(child);
        if (child->tree_node != nullptr && child->tree_node->HasChildren())
            UpdateSubtreePositions(child);
    }
}

// Keys continue from the list's size: an empty list gets 1, 2, 3, and one holding keys 1 to 3
// continues at 4.
void XControl::CollectChildren(XControl* container, std::map<int, XControl*>& list)
{
    for (XControl* child : Children(container))
        list.emplace(static_cast<int>(list.size()) + 1, child);
}

// Deleting the tree frees no nodes, since its destructor is defaulted and its root is a plain
// pointer. The null lets the next AttachToOwner build a new tree.
void XControl::FreeControlRoots()
{
    ResetInputState();
    delete tree;
    tree = nullptr;
    // A restart in the same process begins with the router's start state.
    router.Restart();
}
