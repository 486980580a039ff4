#pragma once
// One row of the option registry: the option's flags (ConfigOptionFlags.h), a typed pointer to its
// global variable, its default and an advisory range. The variable is a one-byte bool, a signed
// 32-bit integer, a 32-bit float, a std::string, or the debug display category (a 32-bit
// enumeration); the default's TypeId (Bool, Int32, Float, String or Enum32) matches it, since the
// registration builds both from one table row. Rows are built once by the definitions and never
// change until the registry is cleaned up.
//
// VisitOption is the one operation that tells the five variable types apart: every consumer of a
// row's value hands it a visitor that takes each type, so a consumer that misses one does not
// compile.
//
// A ConfigOptionValue is a copy of a row's value in its own type, and DetachedOption a row that
// reads such a copy in place of the option's variable: what every operation on rows (defaults,
// text) says of a value the variable does not hold.
#include "Code/Debug/ConfigOptionFlags.h"
#include "Code/Helpers/Value.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace vel
{

enum class DebugDisplayCategory : uint32_t;

using ConfigOptionVariable = std::variant<bool*, int32_t*, float*, std::string*, DebugDisplayCategory*>;

struct ConfigOption
{
    uint32_t mFlags = 0;
    ConfigOptionVariable mVariable;
    Value mDefault;
    // The range settings screens edit within; mMin = mMax = 0 means none. Nothing clamps to it.
    float mMin = 0.0f;
    float mMax = 0.0f;
};

// The TypeId of the default that goes with each variable type.
template <typename T>
inline constexpr TypeId kConfigOptionTypeId = TypeId::None;
template <>
inline constexpr TypeId kConfigOptionTypeId<bool> = TypeId::Bool;
template <>
inline constexpr TypeId kConfigOptionTypeId<int32_t> = TypeId::Int32;
template <>
inline constexpr TypeId kConfigOptionTypeId<float> = TypeId::Float;
template <>
inline constexpr TypeId kConfigOptionTypeId<std::string> = TypeId::String;
template <>
inline constexpr TypeId kConfigOptionTypeId<DebugDisplayCategory> = TypeId::Enum32;

// Calls `visitor` with the row's variable as a reference of its own type and returns its result.
// The row's variable must be set (every registered row's is).
template <typename Visitor>
decltype(auto) VisitOption(const ConfigOption& option, Visitor&& visitor)
{
    return std::visit([&visitor](auto* variable) -> decltype(auto) { return visitor(*variable); }, option.mVariable);
}

using ConfigOptionValue = std::variant<bool, int32_t, float, std::string, DebugDisplayCategory>;

inline ConfigOptionValue CopyOptionValue(const ConfigOption& option)
{
    return VisitOption(option, [](const auto& value) {
        return ConfigOptionValue(std::in_place_type<std::remove_cvref_t<decltype(value)>>, value);
    });
}

// `option` reading `value`, which must be of the option's type and outlive the row.
inline ConfigOption DetachedOption(const ConfigOption& option, ConfigOptionValue& value)
{
    ConfigOption row = option;
    row.mVariable = std::visit([](auto& held) { return ConfigOptionVariable(&held); }, value);
    return row;
}

// Builds one visitor from a handler per type: ConfigOptionVisitor{[](bool& v) {...}, ...}. A type
// without a handler of its own meets the deleted catch-all rather than converting to another
// type's handler, so a missing handler does not compile.
template <typename... Handlers>
struct ConfigOptionVisitor : Handlers...
{
    using Handlers::operator()...;
    template <typename T>
    void operator()(const T&) const = delete;
};
template <typename... Handlers>
ConfigOptionVisitor(Handlers...) -> ConfigOptionVisitor<Handlers...>;

}  // namespace vel
