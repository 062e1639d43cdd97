/*
 * Looks up a preset by menu number, throwing before an out-of-range index is used.
 */
#include "geometry/presets.h"

#include "base/run_error.h"

namespace mvx {

const Preset& presetNumber(int number) {
    if (number < 1 || number > kPresetCount) throw RuntimeError(err::kSubscriptOutOfRange);
    return PRESETS[static_cast<std::size_t>(number - 1)];
}

}  // namespace mvx
