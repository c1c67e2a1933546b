/*
 * Works out where the top-left corner of a content rectangle goes inside an outer one. The setters
 * store their input; Calculate turns both rectangles into free width and height, looks the mode up
 * in one table per axis and leaves the corner in x and y. A later setter call does not move the
 * corner until Calculate runs again.
 */
#include "platform/AlignmentBox.h"

#include <algorithm>

AlignmentBox::AlignmentBox() = default;

AlignmentBox::~AlignmentBox() = default;

void AlignmentBox::SetBounds(int32_t x_left, int32_t x_top, int32_t x_right, int32_t x_bottom)
{
    this->outer_left = x_left;
    this->outer_top = x_top;
    this->outer_right = x_right;
    this->outer_bottom = x_bottom;
}

void AlignmentBox::SetContentRect(int32_t x_left, int32_t x_top, int32_t x_right, int32_t x_bottom)
{
    this->content_left = x_left;
    this->content_top = x_top;
    this->content_right = x_right;
    this->content_bottom = x_bottom;
    // Rows set before this call are lost, so SetContentRows has to follow it.
    this->content_rows = ContentRows();
}

bool AlignmentBox::Calculate()
{
    const int64_t free_width = std::max<int64_t>(0, (int64_t{this->outer_right} - this->outer_left) -
                                                        (int64_t{this->content_right} - this->content_left));
    const int64_t free_height = std::max<int64_t>(0, (int64_t{this->outer_bottom} - this->outer_top) -
                                                         (int64_t{this->content_bottom} - this->content_top));
    this->x = 0;
    this->y = 0;
    // Keeps the mode a valid index for both tables below.
    if (this->mode < al_left_top || this->mode > al_center)
        return true;
    enum Place { Start, End, Middle };
    static const Place horizontal[] = {Start, Start, End, End, Start, End, Middle, Middle, Middle};
    static const Place vertical[] = {Start, End, Start, End, Middle, Middle, Start, End, Middle};
    auto place = [](Place p, int64_t origin, int64_t free) {
        const int64_t offset = p == Start ? 0 : p == End ? free : free / 2;
        return static_cast<int32_t>(origin + offset);
    };
    this->x = place(horizontal[this->mode], this->outer_left, free_width);
    this->y = place(vertical[this->mode], this->outer_top, free_height);
    // Replaces the y found above. With a box from 0 to 20 and rows 4 to 11, 8 rows give y = 6 - 4
    // = 2, which puts them at 6 to 13.
    if (vertical[this->mode] == Middle && !this->content_rows.IsEmpty()) {
        const int64_t rows = int64_t{this->content_rows.bottom} - this->content_rows.top + 1;
        const int64_t height = int64_t{this->outer_bottom} - this->outer_top;
        this->y = static_cast<int32_t>(this->outer_top + (height - rows) / 2 - this->content_rows.top);
    }
    return true;
}
