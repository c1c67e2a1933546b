// Places a content rectangle inside an outer one by one of nine alignment
// values and reports the content's top-left corner. Owners call SetBounds,
// SetContentRect, SetMode, Calculate, then GetX and GetY.
#pragma once

#include "core/XEntity.h"

#include <cstdint>

enum AlignmentMode : int32_t {
    al_left_top = 0,
    al_left_bottom = 1,
    al_right_top = 2,
    al_right_bottom = 3,
    al_left_center = 4,
    al_right_center = 5,
    al_top_center = 6,
    al_bottom_center = 7,
    al_center = 8,
};

// Rows of a content that stand for all of it up and down (a text's
// letters); top > bottom: none.
struct ContentRows {
    int32_t top = 0;
    int32_t bottom = -1;
    bool IsEmpty() const { return this->bottom < this->top; }
};

class AlignmentBox : public XEntity {
public:
    AlignmentBox();
    ~AlignmentBox() override;

    void SetMode(int32_t x_mode) { this->mode = x_mode; }
    void SetBounds(int32_t x_left, int32_t x_top, int32_t x_right, int32_t x_bottom);
    // Only the width and height of the content count. Forgets the rows.
    void SetContentRect(int32_t x_left, int32_t x_top, int32_t x_right, int32_t x_bottom);
    // The modes centred up and down centre these rows of the content in
    // the box, wherever that puts the rest: y may lie above the box.
    void SetContentRows(ContentRows rows) { this->content_rows = rows; }
    // Content larger than the box goes to the box's left or top edge; a
    // mode outside 0..8 gives (0, 0). Always true.
    bool Calculate();
    int32_t GetX() const { return this->x; }
    int32_t GetY() const { return this->y; }

private:
    int32_t mode = 0;
    int32_t outer_left = 0, outer_top = 0, outer_right = 0, outer_bottom = 0;
    int32_t content_left = 0, content_top = 0, content_right = 0, content_bottom = 0;
    ContentRows content_rows;
    int32_t x = 0;
    int32_t y = 0;
};
