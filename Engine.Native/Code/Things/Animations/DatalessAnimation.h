#pragma once
// The dataless animation kind: animations made without a data record. Its shared lists come with
// the animation runtime; until then there is nothing to release.
namespace vel
{

class DatalessAnimation
{
public:
    // Frees the kind's static lists; called by GameDataManager::Release after the records.
    static void ReleaseStatics() {}
};

}  // namespace vel
