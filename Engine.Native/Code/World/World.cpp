#include "World/World.h"

namespace vel
{
namespace
{

World* sInstance = nullptr;

}  // namespace

World::World()
{
    sInstance = this;
}

World::~World()
{
    if (sInstance == this)
        sInstance = nullptr;
}

World* World::Instance()
{
    return sInstance;
}

}  // namespace vel
