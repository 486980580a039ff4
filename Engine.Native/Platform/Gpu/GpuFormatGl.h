#pragma once
// How each GPU layer format is stored and moved in OpenGL. GPU layer sources only.
#include "Platform/Gpu/GlFunctions.h"
#include "Platform/Gpu/GpuFormat.h"

namespace vel
{

struct GpuFormatGl
{
    GLenum mInternalFormat = 0;
    // The client-side layout of uploads and read-backs; 0 for the compressed formats, which move
    // their blocks as they are.
    GLenum mPixelFormat = 0;
    GLenum mPixelType = 0;
};

// False for Undefined and values outside the enumeration.
bool GetGpuFormatGl(GpuImageFormat format, GpuFormatGl& gl);

}  // namespace vel
