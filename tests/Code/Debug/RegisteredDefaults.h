#pragma once
// Keeps the registered default of every option for the life of the object and puts them back,
// with every option's value, when it ends: resets install the developer defaults, which would
// otherwise change the defaults later tests of the same program see.
#include "Code/Debug/ConfigOptionRegistry.h"

#include "ConfigOptionTestSupport.h"

#include <string>
#include <unordered_map>

namespace vel::test
{

class RegisteredDefaults
{
public:
    RegisteredDefaults()
    {
        for (const auto& [name, option] : ConfigOptions::sOptions)
            mDefaults.emplace(name, option.mDefault);
    }

    ~RegisteredDefaults()
    {
        for (auto& [name, option] : ConfigOptions::sOptions)
            option.mDefault = mDefaults.at(name);
        RestoreEveryOptionDefault();
    }

    RegisteredDefaults(const RegisteredDefaults&) = delete;
    RegisteredDefaults& operator=(const RegisteredDefaults&) = delete;

private:
    std::unordered_map<std::string, Value> mDefaults;
};

}  // namespace vel::test
