// The processor-specific forms of the host's pixel loops (host-internal):
// 256-bit loops where the processor has AVX2, plain ones elsewhere, both
// giving the same pixels.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define QM_WIDE_ROWS 1
#define QM_WIDE __attribute__((target("avx2")))
#endif

namespace host {

// Whether the 256-bit loops run here; decided once.
bool HasWideRows();

} // namespace host
