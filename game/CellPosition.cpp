#include "game/CellPosition.h"

namespace {
int32_t draw_order_base = 0;
}

// Kept as given: a coordinate of 50 or more names no square, so every
// lookup of it finds no cell.
CellPosition::CellPosition(uint32_t x_, uint32_t y_) : x(x_), y(y_) {}

void CellPosition::Assign(const CellPosition& other)
{
    this->x = other.x;
    this->y = other.y;
}

void CellPosition::SetX(uint32_t v)
{
    if (v < kBound)
        this->x = v;
}

void CellPosition::SetY(uint32_t v)
{
    if (v < kBound)
        this->y = v;
}

int32_t CellPosition::DrawOrder() const
{
    int32_t u = this->y >= 49 ? 0 : 49 - static_cast<int32_t>(this->y);
    int32_t s = static_cast<int32_t>(this->x) + u;
    return draw_order_base + 100 + s * (s + 1) / 2 + static_cast<int32_t>(this->x);
}

void SetDrawOrderBase(int32_t base)
{
    draw_order_base = base;
}

int32_t GetDrawOrderBase()
{
    return draw_order_base;
}
