#pragma once
// The Boost.Geometry R-tree that spatial benchmarks run beside our own grids: integer boxes
// holding a pointer each, built once from a list and queried by a view rectangle.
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

}  // namespace vel::bench
