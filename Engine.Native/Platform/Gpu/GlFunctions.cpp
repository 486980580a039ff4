/*
 * Defines the table of OpenGL function pointers and fills it through SDL, with helpers for errors
 * and fences built on it. LoadFunctions must succeed before any helper that calls OpenGL is used,
 * since the pointers start out null; UsesGlx asks only SDL.
 */
#include "Platform/Gpu/GlFunctions.h"

#include "Platform/Os/Log.h"

#include <SDL2/SDL.h>
#include <cstring>
#include <mutex>

namespace vel::gl
{

#define VEL_GL_DEFINE(type, name) type name = nullptr;
VEL_GL_FUNCTIONS(VEL_GL_DEFINE)
#undef VEL_GL_DEFINE

namespace
{
constexpr int kMaxErrorsPerCheck = 16;
// One step of a wait; it repeats until the GPU is done, so a long frame is never cut short.
constexpr GLuint64 kSyncWaitStepNs = 100000000;
std::mutex sLoadMutex;
bool sLoaded = false;
}  // namespace

bool LoadFunctions()
{
    // Held for the whole load, so a second thread waits and then finds the table complete.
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
    // A missing function returns from within this expansion with sLoaded still false, so the next
    // call tries the whole list again.
    VEL_GL_FUNCTIONS(VEL_GL_LOAD)
#undef VEL_GL_LOAD
    sLoaded = true;
    return true;
}

bool CheckErrors(const char* operation)
{
    bool clean = true;
    // A lost context may report an error on every query: the check takes a bounded number.
    for (int i = 0; i < kMaxErrorsPerCheck; ++i)
    {
        // Each query takes one recorded error away, so the loop runs until none is left or the
        // bound is reached.
        GLenum error = GetError();
        if (error == GL_NO_ERROR)
            break;
        VEL_LOG(kLogError, "OpenGL error 0x%04x in %s", error, operation);
        clean = false;
    }
    return clean;
}

bool UsesGlx()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL names no driver before its video part is started; the answer is then false.
    return driver && strcmp(driver, "x11") == 0 && !SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE);
}

bool WaitForSync(GLsync sync)
{
    for (;;)
    {
        // The flush bit submits a fence still queued in this context, which otherwise might never
        // signal. A step that times out, after 100 ms, goes round again.
        GLenum result = ClientWaitSync(sync, GL_SYNC_FLUSH_COMMANDS_BIT, kSyncWaitStepNs);
        if (result == GL_ALREADY_SIGNALED || result == GL_CONDITION_SATISFIED)
            return true;
        if (result == GL_WAIT_FAILED)
            return false;
    }
}

bool IsSyncSignaled(GLsync sync)
{
    // Stays unsignalled if the query fails, so an error never passes for a finished fence.
    GLint status = GL_UNSIGNALED;
    GetSynciv(sync, GL_SYNC_STATUS, 1, nullptr, &status);
    return status == GL_SIGNALED;
}

}  // namespace vel::gl
