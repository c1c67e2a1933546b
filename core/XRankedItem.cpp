/*
 * Moves the name into the entry and copies the score.
 */
#include "core/XRankedItem.h"

#include <utility>

XRankedItem::XRankedItem(std::string x_name, int32_t x_score) : name(std::move(x_name)), score(x_score) {}
