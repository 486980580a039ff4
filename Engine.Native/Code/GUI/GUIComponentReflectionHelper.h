#pragma once
// GUIComponentReflectionHelper: the name-to-component registry of a component container. A menu
// screen registers each component it keeps in a member under that member's name ("mCancelButton");
// everything that addresses components by name afterwards asks the registry with the name without
// the leading "m" ("CancelButton"): the screen file reader applying a record, AttachTo, the named
// text formats. Text-format members may be registered without a component: their text box is made
// on the first lookup.
//
// The registry owns every component registered in it, and deletes each one once in Exit. A name
// registered twice keeps its first entry; the refused component is kept aside and deleted at Exit
// all the same, so nothing leaks and nothing is deleted twice. Main thread only: no locks.
#include "Code/GUI/GUIComponent.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vel
{

// FNV-1 of the bytes (multiply, then exclusive-or); 0 for the empty text.
uint32_t HashStringFnv1(std::string_view text);

class GUIComponentReflectionHelper
{
public:
    static constexpr size_t kInitialSize = 124;

    struct Entry
    {
        uint32_t mType = TYPE_GUI_NONE;  // the kind the member was registered as
        GUIComponent* mComp = nullptr;   // owned; null for a text box made on first lookup
        uint64_t mId = 0;
    };

    GUIComponentReflectionHelper();
    // Frees the map only: Exit deletes the components.
    ~GUIComponentReflectionHelper();
    GUIComponentReflectionHelper(const GUIComponentReflectionHelper&) = delete;
    GUIComponentReflectionHelper& operator=(const GUIComponentReflectionHelper&) = delete;

    // Registers the member `memberName` as a component of kind `type` (one of EGuiComponentType).
    // The next id is taken; a given component gets the name without a leading "m" as mDataName and
    // the id as mReflectionId. Null is allowed for text boxes only. A name already registered is
    // reported ("Member Variable already reflected!") and keeps its first entry.
    void Reflect(uint32_t type, const std::string& memberName, GUIComponent* component);
    // The same with the kind taken from the class (its kComponentType).
    template <typename T>
    void Reflect(const std::string& memberName, T* component)
    {
        Reflect(T::kComponentType, memberName, component);
    }

    // The component of the member "m" + `name`, or null: for an empty name, an unknown one, and
    // (after the report "Component Reflected as different from it's type defined, will result in
    // undefined behaviour") a component whose kind is not the one it was registered as. A text-box
    // entry without a component gets a new text box here, with the entry's id.
    GUIComponent* GetComponent(const std::string& name);
    // GetComponent, and null unless the member was registered as kind T.
    template <typename T>
    T* GetComponent(const std::string& name)
    {
        const Entry* entry = FindEntry(name);
        if (entry == nullptr || entry->mType != T::kComponentType)
            return nullptr;
        return static_cast<T*>(GetComponent(name));
    }

    // The entry of the member "m" + `name`, or null; it makes no text box.
    const Entry* FindEntry(const std::string& name) const;

    // Deletes every component registered (each one once) and empties the map; ids go on counting.
    void Exit();

    size_t Size() const { return mComponents.size(); }
    uint64_t GetLastId() const { return mNextId; }

private:
    struct NameHash
    {
        size_t operator()(const std::string& name) const { return HashStringFnv1(name); }
    };

    std::unordered_map<std::string, Entry, NameHash> mComponents;
    // Components whose registration was refused as a duplicate: owned until Exit.
    std::vector<GUIComponent*> mRefused;
    uint64_t mNextId = 0;
};

}  // namespace vel
