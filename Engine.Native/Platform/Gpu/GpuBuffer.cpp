#include "Platform/Gpu/GpuBuffer.h"

#include "Platform/Gpu/GlFunctions.h"
#include "Platform/Gpu/GpuDevice.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

namespace vel
{
namespace
{
// Mapped buffers stay mapped for life and are coherent: CPU writes need no flush, and GPU writes
// are seen by the CPU once a fence placed after them has signalled.
constexpr GLbitfield kPersistentBits = GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;

GLbitfield StorageFlags(const GpuBufferDesc& desc, GLbitfield& mapAccess)
{
    mapAccess = 0;
    switch (desc.mMemoryUsage)
    {
    case GpuMemoryUsage::GpuToCpu:
        mapAccess = GL_MAP_READ_BIT | kPersistentBits;
        if (desc.mFlags & kGpuBufferFlagCpuWrite)
            mapAccess |= GL_MAP_WRITE_BIT;
        return mapAccess;
    case GpuMemoryUsage::CpuToGpu:
        if (desc.mFlags & kGpuBufferFlagPersistentMap)
        {
            mapAccess = GL_MAP_WRITE_BIT | kPersistentBits;
            return mapAccess | GL_DYNAMIC_STORAGE_BIT;
        }
        return GL_DYNAMIC_STORAGE_BIT;
    case GpuMemoryUsage::GpuOnly:
        return GL_DYNAMIC_STORAGE_BIT;
    }
    return 0;
}
}  // namespace

GpuBuffer* CreateGpuBuffer(GpuDevice* renderer, const GpuBufferDesc& desc, const void* data)
{
    const char* name = desc.mName && desc.mName[0] != '\0' ? desc.mName : "(unnamed)";
    if (!renderer || !renderer->IsInitialised())
    {
        VEL_LOG(kLogError, "Buffer %s needs an initialised GPU device", name);
        return nullptr;
    }
    if (desc.mSize == 0 || desc.mSize > kGpuMaxBufferSize)
    {
        VEL_LOG(kLogError, "Buffer %s cannot hold %llu bytes (1 to %llu)", name,
                static_cast<unsigned long long>(desc.mSize), static_cast<unsigned long long>(kGpuMaxBufferSize));
        return nullptr;
    }
    if (desc.mMemoryUsage != GpuMemoryUsage::GpuOnly && desc.mMemoryUsage != GpuMemoryUsage::CpuToGpu &&
        desc.mMemoryUsage != GpuMemoryUsage::GpuToCpu)
    {
        VEL_LOG(kLogError, "Buffer %s has no known memory usage (%u)", name, static_cast<unsigned>(desc.mMemoryUsage));
        return nullptr;
    }
    if (!renderer->EnsureContext())
        return nullptr;

    GLbitfield mapAccess = 0;
    GLbitfield storage = StorageFlags(desc, mapAccess);
    GLuint glName = 0;
    gl::CreateBuffers(1, &glName);
    gl::NamedBufferStorage(glName, static_cast<GLsizeiptr>(desc.mSize), data, storage);
    void* mapped = nullptr;
    if (mapAccess != 0)
        mapped = gl::MapNamedBufferRange(glName, 0, static_cast<GLsizeiptr>(desc.mSize), mapAccess);
    if (desc.mName)
        gl::ObjectLabel(GL_BUFFER, glName, -1, desc.mName);
    const bool made = gl::CheckErrors("buffer creation") && (mapAccess == 0 || mapped != nullptr);
    GpuBuffer* buffer = made ? VEL_NEW(GpuBuffer) : nullptr;
    if (!buffer)
    {
        VEL_LOG(kLogError, "Buffer %s of %llu bytes could not be made", name,
                static_cast<unsigned long long>(desc.mSize));
        gl::DeleteBuffers(1, &glName);
        return nullptr;
    }
    buffer->mDevice = renderer;
    buffer->mSize = desc.mSize;
    buffer->mMemoryUsage = desc.mMemoryUsage;
    buffer->mFlags = desc.mFlags;
    buffer->mDescriptors = desc.mDescriptors;
    buffer->mCurrentState = desc.mStartState;
    buffer->mCpuMappedAddress = mapped;
    buffer->mName = name;
    buffer->mGlName = glName;
    buffer->mFence.Publish(renderer->IsRenderContextCurrent());
    renderer->CountMemory(GpuMemoryKind::Buffer, desc.mSize, true);
    return buffer;
}

void removeBuffer(GpuDevice*, GpuBuffer* buffer)
{
    if (!buffer)
        return;
    GpuDevice* device = buffer->mDevice;
    if (device->EnsureContext())
    {
        buffer->mFence.Drop();
        // Deleting a buffer unmaps it.
        gl::DeleteBuffers(1, &buffer->mGlName);
        gl::CheckErrors("buffer removal");
    }
    else
    {
        VEL_LOG(kLogError, "Buffer %s is left to the driver", buffer->mName.c_str());
    }
    device->CountMemory(GpuMemoryKind::Buffer, buffer->mSize, false);
    VEL_DELETE(buffer);
}

}  // namespace vel
