/*
 * Turns a GpuSamplerDesc into an OpenGL sampler object and wraps its name in a GpuSampler.
 * addSampler has a context ensured before the first GL call, sets the parameters on the new name
 * directly, and hands the result out only once CheckErrors has passed. removeSampler undoes both
 * halves, the GL object and the wrapper.
 */
#include "Platform/Gpu/GpuSampler.h"

#include "Platform/Gpu/GlFunctions.h"
#include "Platform/Gpu/GpuDevice.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

namespace vel
{
namespace
{
GLint AddressMode(GpuAddressMode mode)
{
    switch (mode)
    {
    case GpuAddressMode::Mirror:
        return GL_MIRRORED_REPEAT;
    case GpuAddressMode::Repeat:
        return GL_REPEAT;
    case GpuAddressMode::ClampToEdge:
        return GL_CLAMP_TO_EDGE;
    case GpuAddressMode::ClampToBorder:
        return GL_CLAMP_TO_BORDER;
    }
    // Reached only by a value outside the enum; such a mode repeats.
    return GL_REPEAT;
}

// GL packs two choices into one minification enum: the filter within a level and the one between
// levels. Linear with Nearest mipmapping gives GL_LINEAR_MIPMAP_NEAREST.
GLint MinFilter(GpuFilter filter, GpuMipMapMode mipMapMode)
{
    if (filter == GpuFilter::Nearest)
        return mipMapMode == GpuMipMapMode::Nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_LINEAR;
    return mipMapMode == GpuMipMapMode::Nearest ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
}
}  // namespace

void addSampler(GpuDevice* renderer, const GpuSamplerDesc* desc, GpuSampler** sampler)
{
    if (!sampler)
        return;
    *sampler = nullptr;
    if (!renderer || !desc)
    {
        VEL_LOG(kLogError, "addSampler needs a device and a description");
        return;
    }
    if (!renderer->EnsureContext())
        return;
    GLuint name = 0;
    gl::CreateSamplers(1, &name);
    gl::SamplerParameteri(name, GL_TEXTURE_MIN_FILTER, MinFilter(desc->mMinFilter, desc->mMipMapMode));
    gl::SamplerParameteri(name, GL_TEXTURE_MAG_FILTER, desc->mMagFilter == GpuFilter::Nearest ? GL_NEAREST : GL_LINEAR);
    gl::SamplerParameteri(name, GL_TEXTURE_WRAP_S, AddressMode(desc->mAddressU));
    gl::SamplerParameteri(name, GL_TEXTURE_WRAP_T, AddressMode(desc->mAddressV));
    gl::SamplerParameteri(name, GL_TEXTURE_WRAP_R, AddressMode(desc->mAddressW));
    gl::SamplerParameterf(name, GL_TEXTURE_LOD_BIAS, desc->mMipLodBias);
    // A GL error and a failed allocation both end with made null, so one path deletes the GL name.
    GpuSampler* made = gl::CheckErrors("addSampler") ? VEL_NEW(GpuSampler) : nullptr;
    if (!made)
    {
        VEL_LOG(kLogError, "The sampler could not be made");
        gl::DeleteSamplers(1, &name);
        return;
    }
    made->mDevice = renderer;
    made->mGlName = name;
    *sampler = made;
}

void removeSampler(GpuDevice* renderer, GpuSampler* sampler)
{
    if (!sampler)
        return;
    // Only the GL deletion needs a context; the wrapper is freed either way.
    if (renderer && renderer->EnsureContext())
    {
        gl::DeleteSamplers(1, &sampler->mGlName);
        gl::CheckErrors("removeSampler");
    }
    VEL_DELETE(sampler);
}

}  // namespace vel
