// scaling.hpp: the model scale factors, seven REALs in a fixed order.
#ifndef U3_EQUATIONS_SCALING_HPP
#define U3_EQUATIONS_SCALING_HPP

#include <array>

namespace u3 {

// The number of model scale factors, words 1 to 7 of UU_SCLBLK.
inline constexpr int kScaleFactors = 7;

// The library's defaults, in argument order.
inline constexpr std::array<double, kScaleFactors> kDefaultScaleFactors = {
    1.0, 1000.0, 1.0e8, 1.0e8, 1.0e6, 1.0, 1.0};

}  // namespace u3

#endif  // U3_EQUATIONS_SCALING_HPP
