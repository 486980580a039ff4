// Stand-ins of the dataless kind's set-ups until the animation kinds are built: the animation keeps
// the texture path as its name, its place, owner and draw offset, and shows the texture the game's
// assets hold under that path (none without assets). Each reports through Animation::sCallRecorder:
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
    mName = texturePath;
    mOwner = thing;
    mLocation = thing != nullptr ? thing->GetLocation() : Vector2();
    mDrawOffset = drawOffset;
    mTexture = DatalessTextureOf(texturePath);
}

}  // namespace vel
