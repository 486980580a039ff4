#pragma once
// The records of the render command ring (RenderCommands.h): one record type per command kind, each
// kept per frame slot in a fixed-capacity CmdList, and the packed entries of the command order list
// that say in which order the commands of the different lists are replayed. Records are plain data
// overwritten in place when their index is reused in a later frame; pointers in them are not owned.
#include "Code/Helpers/Color.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Helpers/Vector4.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/RenderCommandKind.h"
#include "Code/Rendering/RenderCommandStorage.h"
#include "Code/Rendering/RenderParams.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vel
{

class ForgeTexture;
class RenderMesh;
class RenderTarget2D;

struct RenderCommandDebug
{
    static constexpr RenderCommandKind kKind = RenderCommandKind::Debug;
    static constexpr const char* kTypeName = "RenderCommandDebug";
    std::string mText;
};

struct RenderCommandBegin
{
    static constexpr RenderCommandKind kKind = RenderCommandKind::Begin;
    static constexpr const char* kTypeName = "RenderCommandBegin";
    uint8_t mBlendState = 0;
    uint8_t mDepthState = 0;
    // The renderer takes 1 as true.
    uint8_t mRendererFlag = 0;
    uint8_t mEffect = 0;
    RenderParams mParams;
    alignas(16) Matrix4 mTransform;
};

struct RenderCommandEnd
{
    static constexpr RenderCommandKind kKind = RenderCommandKind::End;
    static constexpr const char* kTypeName = "RenderCommandEnd";
};

struct RenderCommandResetAmbientLight
{
    static constexpr RenderCommandKind kKind = RenderCommandKind::ResetAmbientLight;
    static constexpr const char* kTypeName = "RenderCommandResetAmbientLight";
};

struct RenderCommandSetAmbientLight
{
    static constexpr RenderCommandKind kKind = RenderCommandKind::SetAmbientLight;
    static constexpr const char* kTypeName = "RenderCommandSetAmbientLight";
};

struct RenderCommandDraw
{
    static constexpr RenderCommandKind kKind = RenderCommandKind::Draw;
    static constexpr const char* kTypeName = "RenderCommandDraw";
    RenderMesh* mMesh = nullptr;  // assigned at replay
    uint32_t mDrawableIndex = 0;
    bool mSkip = false;  // set at replay when the Drawable draws nothing
};

struct RenderCommandDraw2D
{
    static constexpr RenderCommandKind kKind = RenderCommandKind::Draw2D;
    static constexpr const char* kTypeName = "RenderCommandDraw2D";
    ForgeTexture* mTexture = nullptr;
    Rectangle mDestination;
    // (0, 0, -1, -1): mDestination is used.
    RectangleF mDestinationF;
    // A width or height of -1: the whole texture.
    Rectangle mSource;
    Color mColor;
    // Copied into the quad's vertices; zeroed when recorded, for the caller to fill.
    Vector4 mVertexExtra;
    RenderMesh* mMesh = nullptr;
};

struct RenderCommandDraw3D
{
    static constexpr RenderCommandKind kKind = RenderCommandKind::Draw3D;
    static constexpr const char* kTypeName = "RenderCommandDraw3D";
    std::vector<RenderMesh*> mMeshes;  // filled at replay
    uint32_t mMeshCount = 0;
    uint32_t mDrawableIndex = 0;
    // The second Drawable: the shadow-cast quad's; 0 otherwise.
    uint32_t mValue = 0;
    // The model's first matrix in the slot's bone-matrix list.
    uint32_t mBoneOffset = 0;
    HashGuid mModelId;
    // The executor: shadow cast before shadow pass before thumbnail; none of them is an ordinary
    // model draw.
    bool mShadowPass = false;
    bool mShadowCast = false;
    bool mThumbnail = false;
};

struct RenderCommandDrawMovie
{
    static constexpr RenderCommandKind kKind = RenderCommandKind::DrawMovie;
    static constexpr const char* kTypeName = "RenderCommandDrawMovie";
    Bink::Movie* mMovie = nullptr;
    RenderMesh* mMesh = nullptr;
    uint32_t mDrawableIndex = 0;
    // The decode of the movie's frame was started when the command was recorded.
    bool mGotoStarted = false;
};

struct RenderCommandDrawString
{
    static constexpr RenderCommandKind kKind = RenderCommandKind::DrawString;
    static constexpr const char* kTypeName = "RenderCommandDrawString";
    std::string mText;
    TextDrawable mDrawable;
};

struct RenderCommandClear
{
    static constexpr RenderCommandKind kKind = RenderCommandKind::Clear;
    static constexpr const char* kTypeName = "RenderCommandClear";
    Color mColor;
    bool mClearColor = false;
    bool mClearDepth = false;
    bool mClearSecond = false;
    bool mDone = false;  // the depth pre-pass already executed this clear
};

struct RenderCommandSetRenderTarget
{
    static constexpr RenderCommandKind kKind = RenderCommandKind::SetRenderTarget;
    static constexpr const char* kTypeName = "RenderCommandSetRenderTarget";
    RenderTarget2D* mColorTarget = nullptr;
    RenderTarget2D* mDepthTarget = nullptr;
    RenderTarget2D* mSecondTarget = nullptr;
};

struct RenderCommandSetViewport
{
    static constexpr RenderCommandKind kKind = RenderCommandKind::SetViewport;
    static constexpr const char* kTypeName = "RenderCommandSetViewport";
    Rectangle mRect;
};

struct RenderCommandSetScissor
{
    static constexpr RenderCommandKind kKind = RenderCommandKind::SetScissor;
    static constexpr const char* kTypeName = "RenderCommandSetScissor";
    Rectangle mRect;
};

struct RenderCommandSetCameraPosition
{
    static constexpr RenderCommandKind kKind = RenderCommandKind::SetCameraPosition;
    static constexpr const char* kTypeName = "RenderCommandSetCameraPosition";
    Vector2 mPosition;
    float mZoom = 1.0f;
};

struct RenderCommandMarkZPass
{
    static constexpr RenderCommandKind kKind = RenderCommandKind::MarkZPass;
    static constexpr const char* kTypeName = "RenderCommandMarkZPass";
    bool mBegin = false;  // true opens a section of the depth pre-pass, false closes it
};

struct ResetResourceData3D
{
    static constexpr RenderCommandKind kKind = RenderCommandKind::ResetResourceData3D;
    static constexpr const char* kTypeName = "ResetResourceData3D";
    HashGuid mEffectId;
    HashGuid mVariableId;
};

// Logs and reports that a list of `typeName` records is full ("index < N").
void ReportFullCmdList(const char* typeName, uint32_t capacity);

// A fixed-capacity list of one record type: mCount records in use of Capacity(). Add reports a full
// list and gives null, never writing past the list.
template <typename T>
struct CmdList
{
    using Record = T;

    uint32_t mCount = 0;
    UntouchedArray<T> mItems;

    uint32_t Capacity() const { return mItems.Capacity(); }
    T* Add(uint32_t index)
    {
        if (index >= Capacity())
        {
            ReportFullCmdList(T::kTypeName, Capacity());
            return nullptr;
        }
        return &mItems.Use(index);
    }
};

}  // namespace vel
