#pragma once
// The OpenGL 4.5 core functions the GPU layer calls, loaded through SDL once a context is
// current (no loader library): `gl::Clear` is glClear, and so on. Function addresses do not
// depend on the context here (one driver, one display connection), so the table is loaded once
// per process and may then be called on whichever thread has a context current.
// Include this only in GPU code: it brings in the full GL header.
#include <GL/glcorearb.h>

namespace vel::gl
{

#define VEL_GL_FUNCTIONS(X)                                         \
    X(PFNGLGETSTRINGPROC, GetString)                                \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                            \
    X(PFNGLCLIPCONTROLPROC, ClipControl)                            \
    X(PFNGLENABLEPROC, Enable)                                      \
    X(PFNGLDISABLEPROC, Disable)                                    \
    X(PFNGLVIEWPORTPROC, Viewport)                                  \
    X(PFNGLSCISSORPROC, Scissor)                                    \
    X(PFNGLCREATETEXTURESPROC, CreateTextures)                      \
    X(PFNGLTEXTURESTORAGE2DPROC, TextureStorage2D)                  \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                      \
    X(PFNGLCREATEFRAMEBUFFERSPROC, CreateFramebuffers)              \
    X(PFNGLNAMEDFRAMEBUFFERTEXTUREPROC, NamedFramebufferTexture)    \
    X(PFNGLNAMEDFRAMEBUFFERREADBUFFERPROC, NamedFramebufferReadBuffer) \
    X(PFNGLCHECKNAMEDFRAMEBUFFERSTATUSPROC, CheckNamedFramebufferStatus) \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)              \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                    \
    X(PFNGLREADBUFFERPROC, ReadBuffer)                              \
    X(PFNGLCLEARNAMEDFRAMEBUFFERFVPROC, ClearNamedFramebufferfv)    \
    X(PFNGLBLITNAMEDFRAMEBUFFERPROC, BlitNamedFramebuffer)          \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                            \
    X(PFNGLREADPIXELSPROC, ReadPixels)                              \
    X(PFNGLFENCESYNCPROC, FenceSync)                                \
    X(PFNGLCLIENTWAITSYNCPROC, ClientWaitSync)                      \
    X(PFNGLDELETESYNCPROC, DeleteSync)                              \
    X(PFNGLFINISHPROC, Finish)

#define VEL_GL_DECLARE(type, name) extern type name;
VEL_GL_FUNCTIONS(VEL_GL_DECLARE)
#undef VEL_GL_DECLARE

// Loads the table with a context current on the calling thread; false, after naming the first
// missing function in an error line, when the driver lacks one. Later calls reuse the table.
bool LoadFunctions();

}  // namespace vel::gl
