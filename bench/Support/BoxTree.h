#pragma once
// What spatial benchmarks share: the Boost.Geometry R-tree they run beside our own grids (integer
// boxes holding a pointer each, built once from a list and queried by a view rectangle) and the
// views both are queried with.
#include "Code/Helpers/Rectangle.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <utility>

namespace vel::bench
{

namespace bg = boost::geometry;
using BoostPoint = bg::model::point<int32_t, 2, bg::cs::cartesian>;
using BoostBox = bg::model::box<BoostPoint>;
template <typename T>
using BoostValue = std::pair<BoostBox, T*>;
template <typename T>
using BoostTree = bg::index::rtree<BoostValue<T>, bg::index::quadratic<16>>;

inline BoostBox ToBox(const Rectangle& rect)
{
    return BoostBox(BoostPoint(rect.x, rect.y), BoostPoint(rect.x + rect.width, rect.y + rect.height));
}

// The place-th of a fixed walk of 1920 x 1080 views times `scale` over a square map of that side.
inline Rectangle ViewAt(int64_t place, int64_t scale, int32_t mapSide)
{
    const int32_t width = static_cast<int32_t>(1920 * scale);
    const int32_t height = static_cast<int32_t>(1080 * scale);
    const int32_t x = static_cast<int32_t>(1000 + place * 3111) % (mapSide - width);
    const int32_t y = static_cast<int32_t>(700 + place * 2377) % (mapSide - height);
    return Rectangle(x, y, width, height);
}

}  // namespace vel::bench
