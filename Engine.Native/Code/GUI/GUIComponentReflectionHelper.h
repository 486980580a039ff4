#pragma once
// The name registry of a component container: a menu screen registers every component it keeps in
// a member under the member's name ("mTitleText"), and every component its layout creates under the
// entry's name. Layout entries, markup formats and code then find the components by the name
// without its leading "m". The registry owns what it holds: Exit deletes every registered
// component once. Main thread only.
#include <cstdint>
#include <string>
#include <unordered_map>

namespace vel
{

class GUIComponent;

class GUIComponentReflectionHelper
{
public:
    static constexpr uint64_t kExpectedCount = 124;

    GUIComponentReflectionHelper();
    // Frees the table only: Exit deletes the components.
    ~GUIComponentReflectionHelper() = default;
    GUIComponentReflectionHelper(const GUIComponentReflectionHelper&) = delete;
    GUIComponentReflectionHelper& operator=(const GUIComponentReflectionHelper&) = delete;

    // Registers `component` (null only for a text box made on first lookup) as the member `name`
    // of kind `kind` (EGuiComponentType). The id counter advances for every call; a component
    // takes the name without a leading "m" as its data name and the new id. A name registered
    // already is reported ("Member Variable already reflected!") and keeps its first entry; the
    // component of the refused call is then owned by the registry all the same (deleted by Exit).
    void Reflect(uint32_t kind, const std::string& name, GUIComponent* component);
    // The component of the member "m" + `name`; null for an empty or unknown name.
    GUIComponent* GetComponent(const std::string& name);
    // Deletes every registered component once and empties the table.
    void Exit();

    uint32_t GetTypeMask() const { return mTypeMask; }
    uint64_t GetLastId() const { return mNextId; }

private:
    struct Entry
    {
        uint32_t mType = 0;
        GUIComponent* mComp = nullptr;
        uint64_t mId = 0;
    };

    std::unordered_map<std::string, Entry> mComponents;
    // Components of refused duplicate registrations: owned, deleted by Exit.
    std::unordered_map<GUIComponent*, uint64_t> mRefused;
    uint32_t mTypeMask = 0;
    uint64_t mNextId = 0;
};

}  // namespace vel
