// The play screen's panel of the level's diamond colours: one row per
// colour (the diamond, playing its delivery animation, a label and a check
// box), ticked once a diamond of that colour reaches a collector. The
// level is complete when every listed colour is ticked; the check boxes
// are the only record of what was delivered.
#pragma once

#include "core/ObjectMap.h"
#include "core/XObject.h"

#include <cstdint>
#include <string>

class XCheckBox;
class XControl;
class XImage;
class XLabel;
class XPanel;

// One row; not a framework object. Its controls are children of the
// indicator's panel and are deleted with the row.
class DiamondIndicatorEntry {
public:
    // Without a panel no controls are made.
    DiamondIndicatorEntry(XPanel* x_panel, int32_t x_colour, bool x_delivered);
    ~DiamondIndicatorEntry();
    DiamondIndicatorEntry(const DiamondIndicatorEntry&) = delete;
    DiamondIndicatorEntry& operator=(const DiamondIndicatorEntry&) = delete;

    // Restarts the colour's looping delivery animation on the diamond.
    void PlayAnimation();

    int32_t colour = 0;
    XImage* image = nullptr;        // owned
    XLabel* label = nullptr;        // owned
    XCheckBox* check_box = nullptr; // owned; checked = delivered

private:
    std::string AnimationName() const;
};

class DiamondIndicator : public XObject {
public:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 250;
    static constexpr int kRowStep = 55;
    static constexpr int kFirstRowTop = 15;

    // Places the panel at the right edge of the owner, centred on its
    // height. Without an owner there is no panel and no map: every query
    // answers false or 0 and adding rows does nothing.
    explicit DiamondIndicator(XControl* x_owner);
    ~DiamondIndicator() override;

    // A row for the colour unless it has one (which keeps its state); then
    // the rows are laid out again.
    void AddEntry(int32_t colour, bool delivered);
    void SetDelivered(int32_t colour, bool delivered);
    // False for a colour without a row; adds none.
    bool IsDelivered(int32_t colour);
    // True when at least one row exists and every row is ticked.
    bool AllDelivered();
    // Deletes every row; the panel stays.
    void Reset();
    void Show(bool visible);
    int GetTop() const;
    int GetHeight() const;
    // Packs the visible rows from the top in colour order, 55 pixels
    // apart, and restarts each row's animation.
    void Layout();

    XPanel* GetPanel() const { return this->panel; }
    int32_t GetRowCount() const;
    // The row of the colour; null when it has none.
    DiamondIndicatorEntry* GetEntry(int32_t colour);

private:
    void DressPanel();

    ObjectMap<int32_t, DiamondIndicatorEntry>* entries = nullptr; // owned, owns the rows
    XControl* owner = nullptr;                                    // not owned
    XPanel* panel = nullptr;                                      // owned
};
