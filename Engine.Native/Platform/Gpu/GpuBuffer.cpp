#include "Platform/Gpu/GpuBuffer.h"

#include "Platform/Gpu/GlFunctions.h"
#include "Platform/Gpu/GpuDevice.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"
#include "Platform/Os/Sanitizers.h"

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

#if defined(VEL_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#endif

namespace vel
{
namespace
{
// A software renderer clears every byte of a buffer it allocates, and the renderer's vertex and
// index rings come to hundreds of megabytes at start, most of which a frame never reaches. Where
// the driver takes memory the layer maps itself, a large buffer the CPU writes through a lasting
// mapping lives in an anonymous mapping instead, whose pages cost nothing until they are written.
// A page that can be neither read nor written lies on either side of it, so that a write past
// either end faults at once; under AddressSanitizer the rest of the last page is marked as well.
constexpr uint64_t kClientMemoryMinBytes = 1u << 20;

struct ClientMemory
{
    uint8_t* mBase = nullptr;  // the whole mapping, guard pages included
    size_t mBytes = 0;
    uint8_t* mData = nullptr;
};

size_t PageBytes()
{
    const long page = sysconf(_SC_PAGESIZE);
    return page > 0 ? static_cast<size_t>(page) : 4096;
}

bool MapClientMemory(uint64_t size, ClientMemory& memory)
{
    const size_t page = PageBytes();
    const size_t dataBytes = (static_cast<size_t>(size) + page - 1) / page * page;
    const size_t total = dataBytes + 2 * page;
    void* base = mmap(nullptr, total, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        return false;
    uint8_t* data = static_cast<uint8_t*>(base) + page;
    if (mprotect(data, dataBytes, PROT_READ | PROT_WRITE) != 0)
    {
        munmap(base, total);
        return false;
    }
#if defined(VEL_ADDRESS_SANITIZER)
    __asan_poison_memory_region(data + size, dataBytes - static_cast<size_t>(size));
#endif
    memory.mBase = static_cast<uint8_t*>(base);
    memory.mBytes = total;
    memory.mData = data;
    return true;
}

// `size` is the buffer's: the marks after it are taken away with the mapping.
void UnmapClientMemory(void* base, uint64_t bytes, uint64_t size)
{
    if (!base)
        return;
#if defined(VEL_ADDRESS_SANITIZER)
    // The addresses may be mapped again for something else: no mark may outlive the mapping. Only
    // the rest of the last page was marked (clearing the whole range would touch every page of its
    // shadow).
    const size_t page = PageBytes();
    uint8_t* data = static_cast<uint8_t*>(base) + page;
    const size_t dataBytes = static_cast<size_t>(bytes) - 2 * page;
    __asan_unpoison_memory_region(data + size, dataBytes - static_cast<size_t>(size));
#else
    (void)size;
#endif
    munmap(base, static_cast<size_t>(bytes));
}

// The buffer `glName` (made, without storage) lives in `memory`, holding `data` when given; false
// after the driver refused it, with `memory` unmapped again.
bool PlaceInClientMemory(GLuint glName, uint64_t size, const void* data, ClientMemory& memory)
{
    if (!MapClientMemory(size, memory))
        return false;
    if (data)
        std::memcpy(memory.mData, data, static_cast<size_t>(size));
    gl::BindBuffer(gl::kExternalVirtualMemoryBufferAmd, glName);
    gl::BufferData(gl::kExternalVirtualMemoryBufferAmd, static_cast<GLsizeiptr>(size), memory.mData, GL_STREAM_DRAW);
    gl::BindBuffer(gl::kExternalVirtualMemoryBufferAmd, 0);
    if (gl::CheckErrors("buffer creation in the layer's memory"))
        return true;
    UnmapClientMemory(memory.mBase, memory.mBytes, size);
    memory = ClientMemory();
    return false;
}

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
    void* mapped = nullptr;
    ClientMemory client;
    if (mapAccess != 0 && desc.mMemoryUsage == GpuMemoryUsage::CpuToGpu && desc.mSize >= kClientMemoryMinBytes &&
        renderer->GetAdapterInfo().mClientMemoryBuffers)
    {
        if (PlaceInClientMemory(glName, desc.mSize, data, client))
        {
            mapped = client.mData;
        }
        else
        {
            // The driver's own storage then, in a fresh buffer name.
            gl::DeleteBuffers(1, &glName);
            gl::CreateBuffers(1, &glName);
        }
    }
    if (!client.mData)
    {
        gl::NamedBufferStorage(glName, static_cast<GLsizeiptr>(desc.mSize), data, storage);
        if (mapAccess != 0)
            mapped = gl::MapNamedBufferRange(glName, 0, static_cast<GLsizeiptr>(desc.mSize), mapAccess);
    }
    if (desc.mName)
        gl::ObjectLabel(GL_BUFFER, glName, -1, desc.mName);
    const bool made = gl::CheckErrors("buffer creation") && (mapAccess == 0 || mapped != nullptr);
    GpuBuffer* buffer = made ? VEL_NEW(GpuBuffer) : nullptr;
    if (!buffer)
    {
        VEL_LOG(kLogError, "Buffer %s of %llu bytes could not be made", name,
                static_cast<unsigned long long>(desc.mSize));
        gl::DeleteBuffers(1, &glName);
        UnmapClientMemory(client.mBase, client.mBytes, desc.mSize);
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
    buffer->mClientMemory = client.mBase;
    buffer->mClientMemoryBytes = client.mBytes;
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
        if (buffer->mClientMemory)
        {
            // The driver reads the layer's memory until the commands that use it have run: they
            // are finished before it goes. (Such buffers go as the renderer does, or on the render
            // thread, whose commands are the ones that draw from them.)
            gl::Finish();
            UnmapClientMemory(buffer->mClientMemory, buffer->mClientMemoryBytes, buffer->mSize);
        }
    }
    else
    {
        // With no context the driver may still read it: the memory is left mapped.
        VEL_LOG(kLogError, "Buffer %s is left to the driver", buffer->mName.c_str());
    }
    device->CountMemory(GpuMemoryKind::Buffer, buffer->mSize, false);
    VEL_DELETE(buffer);
}

}  // namespace vel
