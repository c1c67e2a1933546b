/*
 * Keeps a number of seconds that Subtract lowers no further than 0, and splits it into hours,
 * minutes and seconds only when GetText is called, so the stored parts and text date from the last
 * such call.
 */
#include "platform/XCountdown.h"

#include "core/NumberText.h"

XCountdown::XCountdown(int32_t x_seconds) : value(x_seconds) {}

void XCountdown::Subtract(int32_t n)
{
    if (this->value <= 0)
        return;
    // Taking more than is left ends at 0, so IsZero still fires.
    this->value = n >= this->value ? 0 : this->value - n;
}

std::string XCountdown::GetText()
{
    if (this->value < 60) {
        this->seconds_part = this->value;
        this->minutes_part = 0;
        this->hours_part = 0;
    } else if (this->value < 3600) {
        this->minutes_part = this->value / 60;
        this->seconds_part = this->value - 60 * this->minutes_part;
        this->hours_part = 0;
    } else {
        this->hours_part = this->value / 3600;
        this->minutes_part = (this->value - 3600 * this->hours_part) / 60;
        this->seconds_part = this->value % 60;
    }
    // Seconds are always padded, minutes only behind hours: 65 gives "1:05", 3665 gives "1:01:05"
    // and 0 gives "0:00".
    auto two_digits = [](int32_t part) { return (part <= 9 ? "0" : "") + IntToStr(part); };
    if (this->hours_part > 0)
        this->text =
            IntToStr(this->hours_part) + ":" + two_digits(this->minutes_part) + ":" + two_digits(this->seconds_part);
    else
        this->text = IntToStr(this->minutes_part) + ":" + two_digits(this->seconds_part);
    return this->text;
}
