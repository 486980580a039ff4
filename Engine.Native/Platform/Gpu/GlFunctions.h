#pragma once
// The OpenGL 4.5 core functions the GPU layer calls, loaded through SDL once a context is
// current (no loader library): `gl::Clear` is glClear, and so on. Function addresses do not
// depend on the context here (one driver, one display connection), so the table is loaded once
// per process and may then be called on whichever thread has a context current.
// Include this only in GPU code: it brings in the full GL header.
#include <GL/glcorearb.h>

namespace vel::gl
{

#define VEL_GL_FUNCTIONS(X)                                                      \
    X(PFNGLGETSTRINGPROC, GetString)                                             \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                         \
    X(PFNGLGETERRORPROC, GetError)                                               \
    X(PFNGLGETINTERNALFORMATIVPROC, GetInternalformativ)                         \
    X(PFNGLCLIPCONTROLPROC, ClipControl)                                         \
    X(PFNGLENABLEPROC, Enable)                                                   \
    X(PFNGLDISABLEPROC, Disable)                                                 \
    X(PFNGLVIEWPORTPROC, Viewport)                                               \
    X(PFNGLVIEWPORTINDEXEDFPROC, ViewportIndexedf)                               \
    X(PFNGLDEPTHRANGEINDEXEDPROC, DepthRangeIndexed)                             \
    X(PFNGLSCISSORPROC, Scissor)                                                 \
    X(PFNGLCOLORMASKPROC, ColorMask)                                             \
    X(PFNGLCOLORMASKIPROC, ColorMaski)                                           \
    X(PFNGLENABLEIPROC, Enablei)                                                 \
    X(PFNGLDISABLEIPROC, Disablei)                                               \
    X(PFNGLBLENDFUNCSEPARATEIPROC, BlendFuncSeparatei)                           \
    X(PFNGLBLENDEQUATIONSEPARATEIPROC, BlendEquationSeparatei)                   \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                             \
    X(PFNGLCULLFACEPROC, CullFace)                                               \
    X(PFNGLFRONTFACEPROC, FrontFace)                                             \
    X(PFNGLPOLYGONMODEPROC, PolygonMode)                                         \
    X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                                     \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                             \
    X(PFNGLOBJECTLABELPROC, ObjectLabel)                                         \
    X(PFNGLDEBUGMESSAGECALLBACKPROC, DebugMessageCallback)                       \
    X(PFNGLCREATETEXTURESPROC, CreateTextures)                                   \
    X(PFNGLTEXTURESTORAGE2DPROC, TextureStorage2D)                               \
    X(PFNGLTEXTURESTORAGE3DPROC, TextureStorage3D)                               \
    X(PFNGLTEXTURESTORAGE2DMULTISAMPLEPROC, TextureStorage2DMultisample)         \
    X(PFNGLTEXTUREPARAMETERIPROC, TextureParameteri)                             \
    X(PFNGLTEXTURESUBIMAGE2DPROC, TextureSubImage2D)                             \
    X(PFNGLTEXTURESUBIMAGE3DPROC, TextureSubImage3D)                             \
    X(PFNGLCOMPRESSEDTEXTURESUBIMAGE2DPROC, CompressedTextureSubImage2D)         \
    X(PFNGLGETTEXTURESUBIMAGEPROC, GetTextureSubImage)                           \
    X(PFNGLGETCOMPRESSEDTEXTURESUBIMAGEPROC, GetCompressedTextureSubImage)       \
    X(PFNGLBINDTEXTUREUNITPROC, BindTextureUnit)                                 \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                   \
    X(PFNGLCREATESAMPLERSPROC, CreateSamplers)                                   \
    X(PFNGLSAMPLERPARAMETERIPROC, SamplerParameteri)                             \
    X(PFNGLSAMPLERPARAMETERFPROC, SamplerParameterf)                             \
    X(PFNGLGETSAMPLERPARAMETERIVPROC, GetSamplerParameteriv)                     \
    X(PFNGLBINDSAMPLERPROC, BindSampler)                                         \
    X(PFNGLDELETESAMPLERSPROC, DeleteSamplers)                                   \
    X(PFNGLCREATEFRAMEBUFFERSPROC, CreateFramebuffers)                           \
    X(PFNGLNAMEDFRAMEBUFFERTEXTUREPROC, NamedFramebufferTexture)                 \
    X(PFNGLNAMEDFRAMEBUFFERREADBUFFERPROC, NamedFramebufferReadBuffer)           \
    X(PFNGLNAMEDFRAMEBUFFERDRAWBUFFERSPROC, NamedFramebufferDrawBuffers)         \
    X(PFNGLCHECKNAMEDFRAMEBUFFERSTATUSPROC, CheckNamedFramebufferStatus)         \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                           \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                 \
    X(PFNGLREADBUFFERPROC, ReadBuffer)                                           \
    X(PFNGLCLEARNAMEDFRAMEBUFFERFVPROC, ClearNamedFramebufferfv)                 \
    X(PFNGLBLITNAMEDFRAMEBUFFERPROC, BlitNamedFramebuffer)                       \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                         \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                           \
    X(PFNGLCREATEBUFFERSPROC, CreateBuffers)                                     \
    X(PFNGLNAMEDBUFFERSTORAGEPROC, NamedBufferStorage)                           \
    X(PFNGLNAMEDBUFFERSUBDATAPROC, NamedBufferSubData)                           \
    X(PFNGLCLEARNAMEDBUFFERSUBDATAPROC, ClearNamedBufferSubData)                 \
    X(PFNGLMEMORYBARRIERPROC, MemoryBarrier)                                     \
    X(PFNGLGETNAMEDBUFFERSUBDATAPROC, GetNamedBufferSubData)                     \
    X(PFNGLMAPNAMEDBUFFERRANGEPROC, MapNamedBufferRange)                         \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                           \
    X(PFNGLBUFFERDATAPROC, BufferData)                                           \
    X(PFNGLBINDBUFFERRANGEPROC, BindBufferRange)                                 \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                     \
    X(PFNGLCREATEVERTEXARRAYSPROC, CreateVertexArrays)                           \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                 \
    X(PFNGLVERTEXARRAYVERTEXBUFFERPROC, VertexArrayVertexBuffer)                 \
    X(PFNGLVERTEXARRAYELEMENTBUFFERPROC, VertexArrayElementBuffer)               \
    X(PFNGLENABLEVERTEXARRAYATTRIBPROC, EnableVertexArrayAttrib)                 \
    X(PFNGLVERTEXARRAYATTRIBFORMATPROC, VertexArrayAttribFormat)                 \
    X(PFNGLVERTEXARRAYATTRIBIFORMATPROC, VertexArrayAttribIFormat)               \
    X(PFNGLVERTEXARRAYATTRIBBINDINGPROC, VertexArrayAttribBinding)               \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                           \
    X(PFNGLDRAWELEMENTSBASEVERTEXPROC, DrawElementsBaseVertex)                   \
    X(PFNGLCREATESHADERPROC, CreateShader)                                       \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                       \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                     \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                         \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                               \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                       \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                     \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                       \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                         \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                       \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                             \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                           \
    X(PFNGLGETPROGRAMINTERFACEIVPROC, GetProgramInterfaceiv)                     \
    X(PFNGLGETPROGRAMRESOURCEIVPROC, GetProgramResourceiv)                       \
    X(PFNGLGETPROGRAMRESOURCENAMEPROC, GetProgramResourceName)                   \
    X(PFNGLGETUNIFORMIVPROC, GetUniformiv)                                       \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                     \
    X(PFNGLFENCESYNCPROC, FenceSync)                                             \
    X(PFNGLCLIENTWAITSYNCPROC, ClientWaitSync)                                   \
    X(PFNGLWAITSYNCPROC, WaitSync)                                               \
    X(PFNGLGETSYNCIVPROC, GetSynciv)                                             \
    X(PFNGLDELETESYNCPROC, DeleteSync)                                           \
    X(PFNGLFLUSHPROC, Flush)                                                     \
    X(PFNGLFINISHPROC, Finish)

#define VEL_GL_DECLARE(type, name) extern type name;
VEL_GL_FUNCTIONS(VEL_GL_DECLARE)
#undef VEL_GL_DECLARE

// The buffer target of AMD_pinned_memory, which the core header leaves out: a buffer given data
// there uses that memory itself, for its whole life.
constexpr GLenum kExternalVirtualMemoryBufferAmd = 0x9160;

// Block-compressed formats of EXT_texture_compression_s3tc, which the core header leaves out.
constexpr GLenum kCompressedRgbaS3tcDxt1 = 0x83F1;
constexpr GLenum kCompressedRgbaS3tcDxt3 = 0x83F2;
constexpr GLenum kCompressedRgbaS3tcDxt5 = 0x83F3;

// Loads the table with a context current on the calling thread; false, after naming the first
// missing function in an error line, when the driver lacks one. Later calls reuse the table.
bool LoadFunctions();

// Takes every error the context has recorded since the last check and logs each as an error line
// naming `operation`. True when there was none. The layer checks after every entry point that
// calls GL, so no error passes unreported.
bool CheckErrors(const char* operation);

// Whether SDL binds contexts through GLX (its X11 driver, unless told to use EGL); every other
// driver binds through EGL.
bool UsesGlx();

// Blocks until the GPU has passed `sync` (placed and flushed in any context of the share group);
// false when the driver reports the wait as failed.
bool WaitForSync(GLsync sync);
// Whether the GPU has passed `sync`, without waiting.
bool IsSyncSignaled(GLsync sync);

}  // namespace vel::gl
