#include "Platform/Gpu/GlFunctions.h"

#include "Platform/Os/Log.h"

#include <SDL2/SDL.h>
#include <mutex>

namespace vel::gl
{

#define VEL_GL_DEFINE(type, name) type name = nullptr;
VEL_GL_FUNCTIONS(VEL_GL_DEFINE)
#undef VEL_GL_DEFINE

namespace
{
std::mutex sLoadMutex;
bool sLoaded = false;
}  // namespace

bool LoadFunctions()
{
    std::lock_guard<std::mutex> lock(sLoadMutex);
    if (sLoaded)
        return true;
#define VEL_GL_LOAD(type, name)                                                                  \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));                            \
    if (!name)                                                                                   \
    {                                                                                            \
        VEL_LOG(kLogError, "The OpenGL driver lacks %s", "gl" #name);                            \
        return false;                                                                            \
    }
    VEL_GL_FUNCTIONS(VEL_GL_LOAD)
#undef VEL_GL_LOAD
    sLoaded = true;
    return true;
}

}  // namespace vel::gl
