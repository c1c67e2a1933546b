// What the platform layer needs of the control that shows a canvas: the
// animation library steps it, a sliding caption repaints it, a canvas
// remembers it. XControl implements it, so this layer knows nothing else
// of the controls above it.
#pragma once

class XCanvas;

class CanvasOwner {
public:
    // The canvas the owner draws into; null while it has none.
    virtual XCanvas* GetOwnedCanvas() const = 0;
    // Marks the owner for the next paint pass.
    virtual void InvalidateOwner(bool flag) = 0;
    virtual void PaintOwnerBackground() = 0;
    // The owner's front overlay over what was drawn into its canvas.
    virtual void DrawOwnerFrontOverlay() = 0;
    virtual void PaintOwner() = 0;
    // Rectangles as left, top, right, bottom; the record is source left,
    // source top, visible width, visible height.
    virtual const int* VisiblePartOf(const int* client, const int* item) = 0;

protected:
    // Never deleted through this interface.
    ~CanvasOwner() = default;
};
