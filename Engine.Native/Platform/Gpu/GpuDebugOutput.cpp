/*
 * Feeds the GL debug callback into a GpuDebugMessages ring, whose address travels as the
 * callback's user pointer, so the ring must outlive every call the driver may still report from.
 */
#include "Platform/Gpu/GpuDebugOutput.h"

#include "Platform/Gpu/GlFunctions.h"
#include "Platform/Gpu/GpuDebugMessages.h"

#include <cstring>

namespace vel
{
namespace
{
void APIENTRY ReceiveDebugMessage(GLenum, GLenum, GLuint id, GLenum severity, GLsizei length, const GLchar* message,
                                    const void* user)
{
    if (severity == GL_DEBUG_SEVERITY_NOTIFICATION)
        return;
    auto* messages = static_cast<GpuDebugMessages*>(const_cast<void*>(user));
    // A negative length means the text is null-terminated and has to be measured here.
    size_t size = length >= 0 ? static_cast<size_t>(length) : strlen(message);
    messages->Add(id, message, static_cast<uint32_t>(size));
}
}  // namespace

void InstallGlDebugOutput(GpuDebugMessages* messages)
{
    gl::Enable(GL_DEBUG_OUTPUT);
    gl::Enable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    gl::DebugMessageCallback(ReceiveDebugMessage, messages);
}

}  // namespace vel
