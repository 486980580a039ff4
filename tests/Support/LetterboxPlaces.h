#pragma once
// The check of a screen laid out in a window of another shape than the design's: the picture
// stands between letterbox bars of `bar` design units, so every component whose vertical
// justification is not TOP stands where it does at 16:9 moved by the bar, the others where they
// were, and each visible one that follows the picture lies inside it; a back covers the whole
// window, bars included.
#include "Code/GUI/GUIComponent.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Helpers/Vector2.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vel::test
{

// The design space of 1920 x 1080 in a window of that size while it lives, then the design and
// window size before it.
class ScopedDesignSpace
{
public:
    ScopedDesignSpace()
    {
        Resolution::sDesignWidth = 1920;
        Resolution::sDesignHeight = 1080;
        Resolution::Resize(1920, 1080);
    }
    ~ScopedDesignSpace()
    {
        Resolution::sDesignWidth = mSaved.first;
        Resolution::sDesignHeight = mSaved.second;
        Resolution::Resize(1920, 1080);
    }
    ScopedDesignSpace(const ScopedDesignSpace&) = delete;
    ScopedDesignSpace& operator=(const ScopedDesignSpace&) = delete;

private:
    const std::pair<int32_t, int32_t> mSaved{Resolution::sDesignWidth, Resolution::sDesignHeight};
};

inline std::vector<Vector2> PlacesOf(const std::vector<GUIComponent*>& components)
{
    std::vector<Vector2> places;
    for (GUIComponent* component : components)
        places.push_back(component->GetPosition());
    return places;
}

inline void ExpectLetterboxedPlaces(const std::vector<GUIComponent*>& components, const std::vector<Vector2>& wide,
                                    Vector2 bar)
{
    ASSERT_EQ(components.size(), wide.size());
    for (size_t i = 0; i < components.size(); ++i)
    {
        GUIComponent* component = components[i];
        SCOPED_TRACE(component->mDataName + " " + component->mTag + " " + std::to_string(i));
        const Vector2 place = component->GetPosition();
        const bool follows = component->mData.VerticalJustification != VerticalJustification::TOP;
        EXPECT_EQ(place, follows ? wide[i] + bar : wide[i]);
        if (follows && component->IsVisible())
        {
            EXPECT_GE(place.y, bar.y);
            EXPECT_LE(place.y, bar.y + 1080.0f);
            EXPECT_GE(place.x, bar.x);
            EXPECT_LE(place.x, bar.x + 1920.0f);
        }
    }
}

// Both roads to a screen at 4:3: `open` builds it in a 1024 x 768 window, then builds it at 16:9
// before the window changes to 1024 x 768 and every menu screen of `screens` is told; `check`
// sees the screen each time with the bar's size. The window is 16:9 again after each.
inline void ForBothLetterboxRoads(const std::function<void()>& open, const std::function<ScreenManager&()>& screens,
                                  const std::function<void(Vector2 bar)>& check)
{
    for (const bool built : {true, false})
    {
        SCOPED_TRACE(built ? "built at 4:3" : "changed to 4:3");
        if (built)
            Resolution::Resize(1024, 768);
        open();
        if (!built)
        {
            const Vector2 before = Resolution::sDesignOffset;
            Resolution::Resize(1024, 768);
            screens().ForEachMenuScreenResolutionChanged(before.x, before.y);
        }
        const Vector2 bar = Resolution::sDesignOffset;
        EXPECT_EQ(bar, Vector2(0.0f, 180.0f));
        check(bar);
        Resolution::Resize(1920, 1080);
    }
}

inline void ExpectCoversTheWindow(const Rectangle& back, Vector2 bar)
{
    EXPECT_LE(back.x, 0);
    EXPECT_LE(back.y, 0);
    EXPECT_GE(back.x + back.width, static_cast<int32_t>(1920.0f + 2.0f * bar.x));
    EXPECT_GE(back.y + back.height, static_cast<int32_t>(1080.0f + 2.0f * bar.y));
}

}  // namespace vel::test
