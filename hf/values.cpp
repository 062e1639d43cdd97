#include "hf/values.h"

namespace mvx::predict {

std::string_view modelName(Model m) {
    return m == Model::P533 ? "p533" : "mvx";
}

std::vector<float> runTimes(const RunInfo& run) {
    if (run.times) return *run.times;
    std::vector<float> hours(24);
    for (std::size_t h = 0; h < hours.size(); ++h) hours[h] = static_cast<float>(h);
    return hours;
}

}  // namespace mvx::predict
