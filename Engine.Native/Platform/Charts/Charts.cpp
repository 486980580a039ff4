#include "Platform/Charts/Charts.h"

#include "Platform/Os/Memory.h"

namespace vel
{
namespace Charts
{

struct Context
{
};

namespace
{
Context* sCurrent = nullptr;
}  // namespace

Context* CreateContext()
{
    sCurrent = VEL_NEW(Context);
    return sCurrent;
}

void DestroyContext(Context* context)
{
    if (context == nullptr)
        context = sCurrent;
    if (context == sCurrent)
        sCurrent = nullptr;
    VEL_DELETE(context);
}

Context* GetCurrentContext()
{
    return sCurrent;
}

}  // namespace Charts
}  // namespace vel
