/*
 * OwnedTree creates its tree with TestRealloc, so the tree's memory goes through the platform's
 * allocator, where the hook of AllocationFailure can refuse it. Dump walks a finished tree
 * recursively from a location, and DumpRoot starts it at the root.
 */
#pragma once
// Helpers of the config-data tree and parser tests: a tree owned for one test (optionally counting
// its allocations), a compact text form
// of a tree for table-driven comparisons, and allocation failure injection.
#include "ThirdParty/ConfigData.h"
#include "ThirdParty/JsonParser.h"

#include "Platform/Os/Memory.h"

#include <cstdio>
#include <string>

namespace vel::test
{

// Counts before allocating, so a refused request counts too, while frees do not. A null `user`
// turns counting off; otherwise the int must outlive the tree.
inline void* TestRealloc(void* user, void* block, size_t oldSize, size_t newSize, const char* file, int line)
{
    if (user && newSize > 0)
        ++*static_cast<int*>(user);
    if (newSize == 0)
    {
        VEL_FREE(block);
        return nullptr;
    }
    return VEL_REALLOC(block, newSize);
}

class OwnedTree
{
public:
    explicit OwnedTree(uint32_t valueBytes = 0, uint32_t stringBytes = 0, int* callCounter = nullptr)
        : mTree(ConfigData::Create(TestRealloc, callCounter, valueBytes, stringBytes))
    {
    }
    ~OwnedTree() { ConfigData::Free(mTree); }
    OwnedTree(const OwnedTree&) = delete;
    OwnedTree& operator=(const OwnedTree&) = delete;

    ConfigData* Get() const { return mTree; }
    // Lets a callee replace the pointer; the destructor frees whichever tree it holds by then.
    // Copying is deleted because two owners would free the same tree.
    ConfigData** Address() { return &mTree; }

private:
    ConfigData* mTree;
};

// {key:value,...}, [a,b], "text", numbers with %.9g, true/false/null.
inline std::string Dump(const ConfigData* tree, int32_t location)
{
    switch (ConfigData::Type(tree, location))
    {
    case ConfigDataType::Null:
        return "null";
    case ConfigDataType::False:
        return "false";
    case ConfigDataType::True:
        return "true";
    case ConfigDataType::Number:
    {
        char text[64];
        // Nine significant digits: 0.5 stays 0.5, but 1000000000 prints as 1e+09.
        snprintf(text, sizeof(text), "%.9g", ConfigData::ToNumber(tree, location));
        return text;
    }
    case ConfigDataType::String:
        return std::string("\"") + ConfigData::ToString(tree, location) + "\"";
    case ConfigDataType::Array:
    {
        std::string text = "[";
        for (int i = 0; i < ConfigData::ArraySize(tree, location); ++i)
            text += (i ? "," : "") + Dump(tree, ConfigData::ArrayItem(tree, location, i));
        return text + "]";
    }
    case ConfigDataType::Object:
    {
        std::string text = "{";
        for (int i = 0; i < ConfigData::ObjectSize(tree, location); ++i)
        {
            text += i ? "," : "";
            text += ConfigData::ObjectKey(tree, location, i);
            text += ":" + Dump(tree, ConfigData::ObjectValue(tree, location, i));
        }
        return text + "}";
    }
    }
    return "?";
}

inline std::string DumpRoot(const ConfigData* tree)
{
    return Dump(tree, ConfigData::Root(tree));
}

// Makes the n-th allocation from now (0 = the next one) and every later one fail while alive.
class AllocationFailure
{
public:
    explicit AllocationFailure(int allowed)
    {
        sAllowed = allowed;
        // With 2 allowed, the calls see 2, 1, then 0, which fails, and the count stays below zero
        // after that. The count is static because the hook captures nothing, so only one instance
        // may live at a time.
        Memory::SetFailureHook([](size_t, const char*, int) { return sAllowed-- <= 0; });
    }
    ~AllocationFailure() { Memory::SetFailureHook(nullptr); }
    AllocationFailure(const AllocationFailure&) = delete;
    AllocationFailure& operator=(const AllocationFailure&) = delete;

private:
    static inline int sAllowed = 0;
};

constexpr const JsonParserSettings& kStrictJson = kStrictJsonSettings;
constexpr const JsonParserSettings& kSjson = kSjsonSettings;

}  // namespace vel::test
