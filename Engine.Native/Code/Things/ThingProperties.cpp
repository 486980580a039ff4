#include "Code/Things/Thing.h"

#include "Code/Helpers/ReflectionHelper.h"

#include <cstring>

namespace vel
{

PropertyInfo Thing::GetFieldByName(const char* name)
{
    struct Field
    {
        const char* mName;
        TypeId mType;
        void* mAddress;
    };
    const Field fields[] = {
        {"Visible", TypeId::Bool, &mVisible},
        {"AnimFreeze", TypeId::Bool, &mAnimFreeze},
        {"SuppressSounds", TypeId::Bool, &mSuppressSounds},
        {"AttachOffsetZ", TypeId::Float, &mAttachOffsetZ},
        {"ZLocation", TypeId::Float, &mZLocation},
        {"TimeModifierFraction", TypeId::Float, &mTimeModifierFraction},
        {"ElapsedTimeMultiplier", TypeId::Float, &mElapsedTimeMultiplier},
        {"Parallax", TypeId::Float, &mParallax},
    };
    PropertyInfo info;
    if (name == nullptr)
        return info;
    for (const Field& field : fields)
    {
        if (std::strcmp(field.mName, name) == 0)
        {
            info.mType = field.mType;
            info.mAddress = field.mAddress;
            break;
        }
    }
    return info;
}

}  // namespace vel
