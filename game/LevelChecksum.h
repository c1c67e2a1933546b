// The level file's check value: a running sum of one weighted term per
// field value, and a fixed final mix, in wrapping 32-bit arithmetic. The
// writer, the reader and the tools share it. It tells an edited file from
// one the writer made; it is no protection against a deliberate change.
#pragma once

#include <cstdint>

enum class LevelField { SizeX, SizeY, Time, Gravitation, X, Y, TypeID, ID };

class LevelChecksum {
public:
    void Reset() { this->sum = 0; }
    void Add(LevelField field, int32_t value);
    // The value stored in the file.
    int32_t Final() const;

private:
    uint32_t sum = 0;
};
