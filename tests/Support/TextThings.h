#pragma once
// A world of three things (ids 1, 2 and 3, in the group "Things") over the script host, for the
// tests of text on things: scripts call the real text-box actions, steps run the whole world step
// (so the text system takes things in and drops them as the world re-files them), and each thing's
// boxes can be read back. One at a time, as the script host.
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/Script/ScriptAction.h"
#include "Code/Things/Components/TextComponent.h"
#include "Code/Things/Systems/TextSystem.h"
#include "Code/Things/Systems/ThingSystemType.h"
#include "Code/Things/Thing.h"
#include "Code/World/World.h"

#include "Support/ScriptTestHost.h"

#include <array>
#include <string>
#include <vector>

namespace vel::test
{

class TextThings
{
public:
    static constexpr float kStep = 1.0f / 60.0f;

    TextThings()
    {
        for (int32_t id = 1; id <= 3; ++id)
            mThings[static_cast<size_t>(id - 1)] = &mHost.AddThing(id, {"Things"});
        mHost.GetWorld().Start();
    }

    ScriptTestHost& Host() { return mHost; }
    World& GetWorld() const { return mHost.GetWorld(); }
    Thing& Get(int32_t id) { return *mThings.at(static_cast<size_t>(id - 1)); }
    // The boxes of the thing, none while it has no text component.
    std::vector<GUIComponentTextBox*> Boxes(int32_t id)
    {
        const TextComponent* text = Get(id).mText;
        return text != nullptr ? text->GetTextBoxes() : std::vector<GUIComponentTextBox*>();
    }
    // The texts of the thing's boxes, in list order.
    std::vector<std::string> Texts(int32_t id)
    {
        std::vector<std::string> texts;
        for (GUIComponentTextBox* box : Boxes(id))
            texts.push_back(box->GetText());
        return texts;
    }
    // Runs a chunk of Lua; false when it did not compile or raised an error.
    bool Run(const std::string& chunk) const { return mHost.Run(chunk); }
    // One whole world step of `seconds`.
    void Step(float seconds = kStep) const { GetWorld().Update(seconds); }
    ThingSystem& TextSystemOfWorld() const { return *GetWorld().GetSystem(ThingSystemType::Text); }
    bool InTextSystem(int32_t id) { return TextSystemOfWorld().Contains(&Get(id)); }

private:
    ScriptTestHost mHost;
    std::array<Thing*, 3> mThings{};
};

}  // namespace vel::test
