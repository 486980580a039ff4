#pragma once
// SettingsScreen: the base of the option screens that change and keep player settings (the misc
// settings screen and the key mapping screen). It remembers the name of the profile whose settings
// it edits, as the opener gave it (an empty name stays empty), and applies the configuration
// options once it has left the stack, so every change takes effect in the running systems even
// when nothing changed. Subclasses build their components in CreateComponents. Main thread only.
#include "Code/GUI/ScreenManager/ShellScreen.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vel
{

class SettingsScreen : public ShellScreen
{
public:
    static constexpr uint32_t kType = 0x40B;

    SettingsScreen(ScreenManager* manager, const std::string& profileName);
    const char* GetName() const override { return "SettingsScreen"; }

    // The menu's exit, then ConfigOptions::Apply: options are always applied last.
    void OnExit() override;
    // Nothing to load.
    void Load() override {}

    // Spare state a subclass may use: a counter, callbacks, a pointer and a list of items.
    int32_t mCounter = 0;
    std::vector<std::function<void()>> mCallbacks;
    void* mPointer = nullptr;
    std::vector<uint64_t> mItems;
    std::string profileName;

protected:
    SettingsScreen(uint32_t type, ScreenManager* manager, const std::string& profileName);
};

}  // namespace vel
