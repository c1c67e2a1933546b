// The one control tree of the process: its root is the first control
// constructed (the desktop in the running program).
#pragma once

class XControl;
class XControlNode;

class XControlTree {
public:
    XControlTree() = default;
    ~XControlTree();
    XControlTree(const XControlTree&) = delete;
    XControlTree& operator=(const XControlTree&) = delete;

    XControlNode* GetRoot() const { return this->root; }
    void SetRoot(XControlNode* node) { this->root = node; }

    // Takes the control's node out of its owner's children and inserts it
    // again under its current z-order; nothing when either has no node.
    void Relink(XControl* control, XControl* owner);
    // The control's node when it is reachable from the root, else null.
    XControlNode* FindNode(const XControl* control) const;

private:
    XControlNode* root = nullptr; // freed with the root control
};
