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
