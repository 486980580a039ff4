#pragma once
// Root of the engine's class hierarchies: a 32-bit type mask fixed at construction replaces the
// language's run-time type information. Each derived class declares `kType`, its base's mask
// plus bits of its own, and passes the most derived class's kType down to Rtti. An object is of
// kind T when (mask & T::kType) == T::kType; masks reuse bits across unrelated branches, which
// stays exact because every kType includes its branch's root bit.
// `is` and `cast` exist as members and as free functions; only the free forms accept null.
#include <cstdint>

namespace vel
{

class Rtti
{
public:
    static constexpr uint32_t kType = 0;

    explicit Rtti(uint32_t type) : mType(type) {}
    virtual ~Rtti() = default;

    uint32_t GetType() const { return mType; }

    template <typename T>
    bool is() const
    {
        return (mType & T::kType) == T::kType;
    }

    template <typename T>
    T* cast()
    {
        return is<T>() ? static_cast<T*>(this) : nullptr;
    }

    template <typename T>
    const T* cast() const
    {
        return is<T>() ? static_cast<const T*>(this) : nullptr;
    }

private:
    uint32_t mType;
};

template <typename T>
bool is(const Rtti* object)
{
    return object && object->is<T>();
}

template <typename T>
T* cast(Rtti* object)
{
    return object ? object->cast<T>() : nullptr;
}

template <typename T>
const T* cast(const Rtti* object)
{
    return object ? object->cast<T>() : nullptr;
}

}  // namespace vel
