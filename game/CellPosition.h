// A grid square of the board with its pixel place (41-pixel squares) and
// the draw-order number that stacks the overlapping cell pictures.
#pragma once

#include <cstdint>

class CellPosition {
public:
    static constexpr uint32_t kBound = 50;

    CellPosition() = default;
    CellPosition(uint32_t x_, uint32_t y_);

    void Assign(const CellPosition& other);
    uint32_t GetX() const { return this->x; }
    uint32_t GetY() const { return this->y; }
    // Values of 50 or more (a negative value taken as unsigned) are ignored.
    void SetX(uint32_t v);
    void SetY(uint32_t v);
    uint32_t ScreenX() const { return this->width * this->x; }
    uint32_t ScreenY() const { return this->height * this->y; }
    // Distinct per square; a diagonal further up and right stacks above.
    int32_t DrawOrder() const;

    uint32_t width = 41;
    uint32_t height = 41;

private:
    uint32_t x = 0;
    uint32_t y = 0;
};

// The process-wide base added to every draw order (the play screen sets
// it from the board's ZOrder).
void SetDrawOrderBase(int32_t base);
int32_t GetDrawOrderBase();
