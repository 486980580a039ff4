#pragma once
// What only the render context holds: framebuffers and the pipelines' vertex arrays, which OpenGL
// never shares between contexts. GPU layer sources only.
//
// A framebuffer is made the first time a set of attachments is bound and kept for later binds.
// Attachments are known by the textures' serial numbers, never by GL names, which the driver
// hands out again once freed. A texture going away on any thread is forgotten here; its
// framebuffers are deleted at the render context's next framebuffer lookup, which also releases
// the texture's memory they kept alive. A pipeline's vertex array (its vertex layout) is made the
// first time a draw uses the pipeline; a pipeline going away is forgotten the same way.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace vel
{

struct GpuPipeline;
struct GpuTexture;

class GpuRenderContext
{
public:
    static constexpr uint32_t kMaxColorAttachments = 2;

    // Render context current. The framebuffer with these attachments (colour ones in order, depth
    // or null); 0, after an error line, when they do not make a complete framebuffer.
    uint32_t GetFramebuffer(GpuTexture* const* colors, uint32_t colorCount, GpuTexture* depth);
    // Render context current: the pipeline's vertex array, made the first time.
    uint32_t GetVertexArray(const GpuPipeline& pipeline);
    // Any thread: the texture or pipeline with this serial number is going away.
    void ForgetTexture(uint64_t serial);
    void ForgetPipeline(uint64_t serial);
    // Drops every name (they die with the render context); deletes them when `current`.
    void Release(bool current);

private:
    struct Framebuffer
    {
        uint64_t mSerials[kMaxColorAttachments + 1];
        uint32_t mName;
    };

    struct VertexArray
    {
        uint64_t mPipelineSerial;
        uint32_t mName;
    };

    void DeleteForgotten();

    std::vector<Framebuffer> mFramebuffers;
    std::vector<VertexArray> mVertexArrays;
    std::mutex mForgottenMutex;
    std::vector<uint64_t> mForgotten;
    std::vector<uint64_t> mForgottenPipelines;
    std::atomic<bool> mHasForgotten{false};
};

}  // namespace vel
