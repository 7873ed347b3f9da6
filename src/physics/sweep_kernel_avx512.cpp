/*
 * Finds which swept bodies meet one body in y, eight at a time, and packs their places into a
 * list. Each round narrows a lane mask in three stages: entries that exist, entries whose x start
 * is within reach, and entries whose y extents meet. The sweep ends at the first round whose reach
 * mask is not full.
 */
#include "physics/sweep_kernels.h"

#if defined(__AVX512F__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>

namespace tandem {

size_t MeetingExtentsAvx512(const SweptExtents& swept, size_t from, double end, double loY,
                            double hiY, int32_t slot, int32_t* met) {
  const __m512d endV = _mm512_set1_pd(end);
  const __m512d loA = _mm512_set1_pd(loY);
  const __m512d hiA = _mm512_set1_pd(hiY);
  const __m512i slotA = _mm512_set1_epi32(slot);
  const __m512i step = _mm512_set_epi32(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  size_t found = 0;
  for (size_t b = from; b < swept.count; b += 8) {
    const size_t left = swept.count - b;
    // For the last few entries only the low lanes are set: 3 left gives (1 << 3) - 1 = 7, lanes 0
    // to 2. Masked-out lanes are not read, so the loads stay inside the arrays.
    const auto present = static_cast<__mmask8>(left >= 8 ? 0xffu : (1u << left) - 1u);
    const __m512d lo = _mm512_maskz_loadu_pd(present, swept.lo + b);
    // The starts ascend, so the run is a prefix of the lanes.
    const auto run = static_cast<__mmask8>(present & _mm512_cmp_pd_mask(lo, endV, _CMP_LE_OQ));
    const __m512d loB = _mm512_maskz_loadu_pd(run, swept.loY + b);
    const __m512d hiB = _mm512_maskz_loadu_pd(run, swept.hiY + b);
    const __m512i slotB = _mm512_maskz_loadu_epi32(static_cast<__mmask16>(run), swept.slot + b);
    const auto aFirst = static_cast<__mmask8>(_mm512_cmpgt_epi32_mask(slotB, slotA));
    // The comparisons are strict, so extents that only touch do not meet: 0..2 against 2..5 fails
    // on 2 < 2.
    const __mmask8 aLower = _mm512_cmp_pd_mask(loA, loB, _CMP_LT_OQ);
    const __mmask8 bLower = _mm512_cmp_pd_mask(loB, loA, _CMP_LT_OQ);
    const __mmask8 bInA = _mm512_cmp_pd_mask(loB, hiA, _CMP_LT_OQ);
    const __mmask8 aInB = _mm512_cmp_pd_mask(loA, hiB, _CMP_LT_OQ);
    // With the lower slot first: "second starts inside first" when first starts lower, else
    // "first starts inside second".
    const auto meet =
        static_cast<__mmask8>(run & ((aFirst & ((aLower & bInA) | (~aLower & aInB))) |
                                     (~aFirst & ((bLower & aInB) | (~bLower & bInA)))));
    const __m512i places = _mm512_add_epi32(_mm512_set1_epi32(static_cast<int32_t>(b)), step);
    // Only the set lanes are written, side by side: with b = 8 and lanes 0, 2 and 5 set, met gains
    // 8, 10 and 13 and found grows by 3.
    _mm512_mask_compressstoreu_epi32(met + found, static_cast<__mmask16>(meet), places);
    found += static_cast<size_t>(__builtin_popcount(meet));
    if (run != 0xffu) break;
  }
  return found;
}

}  // namespace tandem

#endif
