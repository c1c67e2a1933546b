// The eight position and size bounds of a control, -1 meaning no bound.
// The geometry setters clamp with the lower bound first, the upper second.
#pragma once

#include "core/XEntity.h"

// Only stores the bounds: the setters accept any value, so a minimum above its maximum is kept as
// given. Under the clamp order above the maximum then wins: with minimum 50 and maximum 30, a
// width of 40 is raised to 50 and then cut to 30.
class XConstraints : public XEntity {
public:
    XConstraints() = default;
    XConstraints(const XConstraints& other);
    XConstraints& operator=(const XConstraints& other);
    void Assign(const XConstraints& other);

    int GetMaxLeft() const { return this->max_left; }
    int GetMaxTop() const { return this->max_top; }
    int GetMinLeft() const { return this->min_left; }
    int GetMinTop() const { return this->min_top; }
    int GetMaxHeight() const { return this->max_height; }
    int GetMaxWidth() const { return this->max_width; }
    int GetMinHeight() const { return this->min_height; }
    int GetMinWidth() const { return this->min_width; }

    void SetMaxLeft(int value) { this->max_left = value; }
    void SetMaxTop(int value) { this->max_top = value; }
    void SetMinLeft(int value) { this->min_left = value; }
    void SetMinTop(int value) { this->min_top = value; }
    void SetMaxHeight(int value) { this->max_height = value; }
    void SetMaxWidth(int value) { this->max_width = value; }
    void SetMinHeight(int value) { this->min_height = value; }
    void SetMinWidth(int value) { this->min_width = value; }

private:
    // Leaves the XEntity part alone; Assign copies that separately.
    void CopyBounds(const XConstraints& other);

    // A default object restricts nothing, and a bound at position -1 itself cannot be expressed.
    int max_left = -1;
    int max_top = -1;
    int min_left = -1;
    int min_top = -1;
    int max_height = -1;
    int max_width = -1;
    int min_height = -1;
    int min_width = -1;
};
