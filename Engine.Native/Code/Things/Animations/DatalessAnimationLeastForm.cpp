// Stand-ins of the dataless kind until the animation kinds are built. It draws one record of its
// texture and lets time run as every kind does for now (the silent shared least behaviour of
// AnimationLeastForm.cpp). Its set-ups start from Defaults, as the real ones will, keep the texture
// path as its name, its place, owner and draw offset, and show the texture the game's assets hold
// under that path (none without assets); each reports through Animation::sCallRecorder:
// "InitAtLocation <path>", "InitOnThing <path> <thing id>".
#include "Code/Things/Animations/DatalessAnimation.h"

#include "Code/Helpers/GameAssetManager.h"
#include "Code/Things/Thing.h"

#include <string>

namespace vel
{

namespace
{

TextureHandle DatalessTextureOf(HashGuid texturePath)
{
    GameAssetManager* assets = GameAssetManager::sInstance;
    return assets != nullptr ? assets->GetTexture(texturePath, "DatalessAnimation") : TextureHandle();
}

}  // namespace

void DatalessAnimation::InitAtLocation(HashGuid texturePath, Vector2 location, Vector2 drawOffset)
{
    ReportLeastFormCall(sCallRecorder, "The animation kinds", std::string("InitAtLocation ") + texturePath.c_str());
    Defaults();
    mName = texturePath;
    mLocation = location;
    mDrawOffset = drawOffset;
    mTexture = DatalessTextureOf(texturePath);
}

void DatalessAnimation::InitOnThing(HashGuid texturePath, Thing* thing, Vector2 drawOffset)
{
    ReportLeastFormCall(sCallRecorder, "The animation kinds",
                        std::string("InitOnThing ") + texturePath.c_str() + " " +
                            std::to_string(thing != nullptr ? thing->mId : -1));
    Defaults();
    mName = texturePath;
    mOwner = thing;
    mLocation = thing != nullptr ? thing->GetLocation() : Vector2();
    mDrawOffset = drawOffset;
    mTexture = DatalessTextureOf(texturePath);
}

void DatalessAnimation::PrepareDraw()
{
    PrepareLeastDrawable();
}

void DatalessAnimation::Draw(float depth)
{
    SubmitLeastDrawable(mDrawable, depth);
}

void DatalessAnimation::Update(float dt)
{
    RunLeastTime(dt);
}

int32_t DatalessAnimation::UpdateChain(float dt)
{
    return FinishLeastTime(dt);
}

void DatalessAnimation::SubmitDrawable(uint32_t index)
{
    SubmitLeastDrawable(index, mDrawDepth);
}

Rectangle DatalessAnimation::GetLocalBounds(Vector2 location, float zLocation, float scale) const
{
    return LeastBoundsAt(location);
}

}  // namespace vel
