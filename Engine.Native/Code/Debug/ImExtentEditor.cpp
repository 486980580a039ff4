// The extent editor's window: opening, the frame's property and control tables, the canvas input
// and drawing, the undo rings and the unsaved-changes popup.
#include "Code/Debug/ImExtentEditor.h"

#include "Code/DataStructures/GameData.h"
#include "Code/DataStructures/ObstacleData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ImAssetSwatch.h"
#include "Code/Helpers/IsoBox.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

namespace vel
{
namespace
{

// ImGui finds the popup by this text, so OpenPopup in Draw and BeginPopup in DrawUnsavedPopup must
// use the same string inside the same window.
constexpr const char* kExtentUnsavedPopup = "Unsaved changes";
constexpr float kExtentPopupButtonWidth = 120.0f;
constexpr float kExtentTableWidth = 400.0f;
constexpr float kExtentGridStep = 20.0f;
// SDL scancodes, the key indices of the debug GUI's platform layer.
constexpr int kExtentKeyS = 22;
constexpr int kExtentKeyY = 28;
constexpr int kExtentKeyZ = 29;
constexpr int kExtentKeyBackspace = 42;
// Turns a height dragged on the canvas into a tallness: a mouse 100 extent units above the origin
// point gives 115.47.
constexpr float kExtentTallnessFromScreen = 1.1547010f;  // 2 / sqrt(3)

ImVec2 ExtentImVec2(Vector2 v)
{
    return ImVec2(v.x, v.y);
}

ImU32 ExtentRgba(int r, int g, int b, int a)
{
    return IM_COL32(r, g, b, a);
}

ImVec4 ExtentWarningColour()
{
    // The same colour as kWarningColor, split into the floats TextColored takes: 0xbb is 187, 0x1e
    // is 30, 0x10 is 16. The two have to be changed together.
    return ImVec4(187.0f / 255.0f, 30.0f / 255.0f, 16.0f / 255.0f, 1.0f);
}

float ExtentLength(Vector2 v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

bool ImExtentEditor::IsOpen()
{
    return sAssetSwatch.mExtentEditor.mOpen;
}

const GameData* ImExtentEditor::GetRecord()
{
    return sAssetSwatch.mExtentEditor.mDataPtr;
}

// Answers for a unit preview only; an obstacle preview is reported through GetObstacleId, since
// the two kinds keep separate handles. The id is resolved on each call, so no Thing pointer is
// held between frames.
Thing* ImExtentEditor::GetPreviewThing()
{
    const int32_t id = sAssetSwatch.mExtentEditor.mPreviewUnitId;
    return id != -1 ? UnitManager::GetUnit(id) : nullptr;
}

uint32_t ImExtentEditor::GetObstacleId()
{
    return sAssetSwatch.mExtentEditor.mPreviewObstacleId;
}

// With unsaved edits held, a request for the same record changes nothing and the edits stay, while
// another record is parked for the popup. Without unsaved edits the record is loaded at once,
// which also reloads the one already shown.
void ImExtentEditor::OpenFor(const GameData& record)
{
    if (!ConfigOptions::EditingMode)
    {
        (void)AssertFailedMessage(__FILE__, __LINE__, "ConfigOptions::EditingMode",
                                  "Must be in editing mode to access Extent Editor for %s", record.mName.c_str());
        return;
    }
    if (mUnsavedChanges && mDataPtr != nullptr)
    {
        // The edits of the record shown are not dropped silently: the popup asks first.
        if (mDataPtr != &record)
        {
            // The address is kept until the popup is answered, so the record has to stay alive
            // across frames.
            mPendingRecord = &record;
            mOpen = true;
        }
        return;
    }
    OpenNow(record);
}

// Loads a record and resets the per-record editing state. Callers that open the parked record pass
// it through a local pointer, because mPendingRecord is cleared here.
void ImExtentEditor::OpenNow(const GameData& record)
{
    LiveEditorWindow::Open();
    mPendingRecord = nullptr;
    mDataPtr = const_cast<GameData*>(&record);
    mZoom = 1.0f;
    mViewPan = Vector2();
    // Starting from a default snapshot means a record without ThingData shows default extents and
    // just its parent, not values left from the previous record.
    mCurrent = ExtentsSnapshot();
    mCurrent.mInheritFrom = record.mInheritFrom;
    if (const ThingData* thing = record.GetThingData())
    {
        const auto& points = thing->mDef.mPoints;
        VEL_ASSERT(points.size() <= Extents::kMaxPoints);
        // Keeps the copy inside the fixed point array even where the assertion does not stop
        // execution; points past kMaxPoints are left out.
        const size_t count = std::min<size_t>(points.size(), Extents::kMaxPoints);
        for (size_t i = 0; i < count; ++i)
            mCurrent.mPoints[i] = points[i];
        mCurrent.mNumPoints = static_cast<int32_t>(count);
        mCurrent.mOffset = thing->mDef.mOffset;
        mCurrent.mTallness = thing->mDef.mTallness;
    }
    // The baseline is taken from the copy just built, not from the record, so a freshly opened
    // record compares as unchanged.
    mSaved = mCurrent;
    mTallnessOrigin = 0;
    mSelectedPoint = 0;
    mUnsavedChanges = false;
    mDragMode = kDragNone;
    mDragFrames = 0;
    // Snapshots of another record must never pour into this one.
    mUndoStack.Clear();
    mRedoStack.Clear();
    (void)GetPreviewImage();
    // GetPreviewImage has to run first because it sets mImageScale. DrawCanvas scales the picture
    // by mFitScale * mZoom * mImageScale, so this zoom cancels the image scale: with an image
    // scale of 2 the zoom is 0.5 and the whole frame just fits the canvas.
    mZoom = 1.0f / mImageScale;
    SpawnPreview(record);
}

// Leaves mCurrent and mUnsavedChanges as they are, so unsaved edits survive a close and Draw can
// still ask about them.
void ImExtentEditor::Close()
{
    LiveEditorWindow::Close();
    RemovePreview();
}

// With A and B on the undo ring and C shown, B becomes current and C goes onto the redo ring. It
// does not call MarkChanged, because otherwise Draw would push the step just undone back onto the
// undo ring.
void ImExtentEditor::Undo()
{
    if (mUndoStack.IsEmpty())
        return;
    const ExtentsSnapshot popped = mUndoStack.Pop();
    mRedoStack.Push() = mCurrent;
    mCurrent = popped;
    ClampIndices();
}

void ImExtentEditor::Redo()
{
    if (mRedoStack.IsEmpty())
        return;
    const ExtentsSnapshot popped = mRedoStack.Pop();
    mUndoStack.Push() = mCurrent;
    mCurrent = popped;
    ClampIndices();
}

// Repairs the indices after the point count may have shrunk. The tallness origin must name a real
// point or be 0, while the selection may equal the count, which is the centre handle's index. With
// 4 points and index 3 in both, deleting one resets the origin to 0, leaves the selection at 3 and
// ends a point drag.
void ImExtentEditor::ClampIndices()
{
    const int32_t count = mCurrent.mNumPoints;
    if (mTallnessOrigin >= count || mTallnessOrigin < 0)
        mTallnessOrigin = 0;
    if (mSelectedPoint > count || mSelectedPoint < 0)
        mSelectedPoint = count;
    if (mDragMode == kDragPoint && mSelectedPoint >= count)
        mDragMode = kDragNone;
}

Vector2 ImExtentEditor::GetCanvasCentre() const
{
    // The pan is in screen pixels and is added after scaling, so zooming does not change its size.
    return Vector2(mCanvasRect.x + mCanvasRect.width * 0.5f, mCanvasRect.y + mCanvasRect.height * 0.5f) + mViewPan;
}

// The extent point equal to mOffset + mImageOffset lands on the canvas centre. With the centre at
// (500, 300), an offset of (10, 0), no image offset and a scale of 2, point (30, 20) is drawn at
// (540, 340).
Vector2 ImExtentEditor::ExtentToCanvas(Vector2 point) const
{
    const float s = mFitScale * mZoom;
    return GetCanvasCentre() + (point - mCurrent.mOffset - mImageOffset) * s;
}

// Exact inverse of ExtentToCanvas; a change to one needs the same change in the other, or handles
// would no longer sit under the mouse. The scale must not be zero.
Vector2 ImExtentEditor::CanvasToExtent(Vector2 point) const
{
    const float s = mFitScale * mZoom;
    return (point - GetCanvasCentre()) / s + mCurrent.mOffset + mImageOffset;
}

// Solves the two equations of FromIso, x = kIsoProjectX * (u + v) and y = kIsoProjectY * (u - v),
// for u and v. A point at 3 * kIsoProjectX, 1 * kIsoProjectY gives u = 2 and v = 1, and FromIso
// returns the same point.
Vector2 ImExtentEditor::ToIso(Vector2 p)
{
    return Vector2(0.5f * (p.x / kIsoProjectX + p.y / kIsoProjectY), 0.5f * (p.x / kIsoProjectX - p.y / kIsoProjectY));
}

Vector2 ImExtentEditor::FromIso(Vector2 iso)
{
    return Vector2(kIsoProjectX * (iso.x + iso.y), kIsoProjectY * (iso.x - iso.y));
}

// Each neighbour fixes the coordinate that differs less, so the edge runs along the other axis. In
// iso terms, p (5, 1) with previous (4, 9) differs mostly in v and takes u = 4; next (10, 2) then
// differs mostly in u and gives v = 2, so the result is (4, 2).
Vector2 ImExtentEditor::SnapToNeighbours(Vector2 p, Vector2 previous, Vector2 next)
{
    // Iso coordinates as (u, v); the direction vectors are taken as (v, u).
    Vector2 iso = ToIso(p);
    const Vector2 a = ToIso(previous);
    const Vector2 b = ToIso(next);
    const Vector2 d(iso.y - a.y, iso.x - a.x);
    if (ExtentLength(d) > 0.0f)
    {
        if (std::fabs(d.x) > std::fabs(d.y))
            iso.x = a.x;
        else
            iso.y = a.y;
    }
    // Measured from the already adjusted point. If both neighbours choose the same coordinate, the
    // value from the next point replaces the one from the previous.
    const Vector2 e(iso.y - b.y, iso.x - b.x);
    if (ExtentLength(e) > 0.0f)
    {
        if (std::fabs(e.x) > std::fabs(e.y))
            iso.x = b.x;
        else
            iso.y = b.y;
    }
    return FromIso(iso);
}

// Compares the turn direction at successive corners, wrapping round the end, and gives up once
// both bits are set. The outline (0,0), (10,0), (5,2), (0,10) gives cross products of 20 and then
// -30, so the flags reach 3 and it is reported as concave.
bool ImExtentEditor::IsConvex(const ExtentsSnapshot& extents)
{
    const int32_t n = std::min<int32_t>(extents.mNumPoints, static_cast<int32_t>(Extents::kMaxPoints));
    // Fewer than three points cannot turn both ways, so an empty or half-built outline raises no
    // warning and does not block saving.
    if (n < 3)
        return true;
    int flags = 0;
    for (int32_t i = 0; i < n; ++i)
    {
        const Vector2 p0 = extents.mPoints[i];
        const Vector2 p1 = extents.mPoints[(i + 1) % n];
        const Vector2 p2 = extents.mPoints[(i + 2) % n];
        const Vector2 first = p1 - p0;
        const Vector2 second = p2 - p1;
        const float cross = first.x * second.y - second.x * first.y;
        flags |= cross > 0.0f ? 1 : 2;
        if (flags == 3)
            return false;
    }
    return true;
}

Vector2 ImExtentEditor::NextNewPoint(const ExtentsSnapshot& extents)
{
    const int32_t n = extents.mNumPoints;
    if (n <= 0)
        return extents.mOffset + Vector2(35.777088f, 0.0f);
    if (n == 1)
        return extents.mPoints[0] + Vector2(0.0f, 17.888544f);
    // The new point is appended after the last, so it falls on the closing edge and leaves the
    // outline's shape unchanged: a first point (0, 0) and a last point (40, 20) give (20, 10).
    return (extents.mPoints[0] + extents.mPoints[n - 1]) * 0.5f;
}

// Runs one frame in a fixed order: view and picture, then input on mCurrent, then the undo push
// and the flags, then drawing. It keeps drawing after the window is closed while edits are
// unsaved, so that the popup can be answered.
bool ImExtentEditor::Draw()
{
    if (!mOpen && !mUnsavedChanges)
    {
        RemovePreview();
        return false;
    }
    if (!ConfigOptions::EditingMode)
    {
        // Leaving editing mode closes the window without asking; the unsaved state is kept, not
        // saved or discarded.
        Close();
        return false;
    }
    mApplyDisabled = !mUnsavedChanges;
    // The popup belongs to the window: it is opened and drawn inside it.
    const bool askFirst = (!mOpen && mUnsavedChanges) || mPendingRecord != nullptr;
    // While the question stands, shortcuts and canvas input are ignored, so the edits being asked
    // about are not changed through them.
    bool skipInput = askFirst;

    PlaceOnFirstUse(5);
    ImGui::SetNextWindowSize(ImVec2(900.0f, 520.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSizeConstraints(ImVec2(kMinWidth, kMinHeight), ImVec2(FLT_MAX, FLT_MAX));
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoNavInputs;
    if (mUnsavedChanges)
        flags |= ImGuiWindowFlags_UnsavedDocument;
    // The title bar's close button clears mOpen through this pointer; with unsaved edits, the next
    // frame then sets askFirst. End is required even when Begin returns false.
    if (!ImGui::Begin(kTitle, &mOpen, flags))
    {
        ImGui::End();
        return false;
    }
    // The canvas is placed from the window position and ignores scrolling, so the scroll is held
    // at zero to keep the widgets lined up with it.
    ImGui::SetScrollX(0.0f);
    ImGui::SetScrollY(0.0f);
    if (askFirst)
        ImGui::OpenPopup(kExtentUnsavedPopup);

    // Must come before the input handling: it sets the image offset and may set zoom and pan,
    // which both coordinate conversions read.
    const PreviewImage image = GetPreviewImage();
    const ImVec2 windowPos = ImGui::GetWindowPos();
    const ImVec2 windowSize = ImGui::GetWindowSize();
    // A 900 by 520 window leaves a canvas of 440 by 380 that starts 430 right of and 35 below the
    // window's corner.
    mCanvasRect = RectangleF(windowPos.x + kCanvasLeft, windowPos.y + kCanvasTop,
                             windowSize.x - kCanvasLeft - kCanvasRightMargin, windowSize.y - kCanvasBottomMargin);
    const float frameWidth = std::max(image.mFrameSize.x, 1.0f);
    const float frameHeight = std::max(image.mFrameSize.y, 1.0f);
    // The smaller ratio wins so that the whole frame fits: a 128 pixel square on a 440 by 380
    // canvas gives min(3.44, 2.97) = 2.97. The lower bound keeps this factor from being zero when
    // CanvasToExtent divides by it.
    mFitScale = std::max(std::min(mCanvasRect.width / frameWidth, mCanvasRect.height / frameHeight), 1e-3f);

    // Taken before any input, so a handler may call MarkChanged before or after its edit, and
    // several edits in one frame still make a single undo step.
    const ExtentsSnapshot before = mCurrent;
    mFrameChanged = false;

    // Sets skipInput while the parent list is open, so that a click on an entry lying over the
    // canvas does not also add or move a point.
    DrawPropertyTable(skipInput);
    if (!skipInput)
        HandleKeys();
    bool highlightValid = false;
    int32_t highlighted = -1;
    if (!skipInput)
        HandleCanvasMouse(highlightValid, highlighted);
    // Ends a drag wherever the mouse is released, even off the canvas. It comes after
    // HandleCanvasMouse, so the last position still counts, and before DrawControls, because "Set
    // Center" and "Set Tallness" fire on that same release and their mode would otherwise be
    // cleared at once.
    if (!skipInput && ImGui::IsMouseReleased(ImGuiMouseButton_Left))
        mDragMode = kDragNone;
    mUnsavedChanges = !(mCurrent == mSaved);

    const bool convex = IsConvex(mCurrent);
    if (!convex)
    {
        ImGui::TextColored(ExtentWarningColour(), "WARNING: Extents are concave");
        mApplyDisabled = true;
    }
    ImGui::NewLine();

    DrawControls();
    ClampIndices();
    // Pushed after the controls have run, so edits made on the canvas, in the property table and
    // in the controls share one step.
    if (mFrameChanged)
        mUndoStack.Push() = before;
    // Compares contents instead of remembering that something was edited, so undoing back to the
    // saved state clears the flag.
    mUnsavedChanges = !(mCurrent == mSaved);

    mApplyDisabled = !mUnsavedChanges || !convex;
    ImGui::BeginDisabled(mApplyDisabled);
    if (ImGui::Button("Apply Changes"))
        ApplyChanges();
    ImGui::EndDisabled();

    // A running drag highlights mSelectedPoint even when the mouse has left the canvas; with no
    // drag and the mouse outside, -1 matches no handle.
    if (mDragMode != kDragNone || !highlightValid)
        highlighted = mDragMode != kDragNone ? mSelectedPoint : -1;
    DrawCanvas(image, highlighted);
    DrawUnsavedPopup();
    ImGui::End();
    return true;
}

void ImExtentEditor::DrawPropertyTable(bool& skipInput)
{
    if (!ImGui::BeginTable("##prop_table", 2, ImGuiTableFlags_NoPadInnerX, ImVec2(kExtentTableWidth, 0.0f)))
        return;
    ImGui::TableSetupColumn("key", ImGuiTableColumnFlags_WidthStretch, 0.3f);
    ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch, 0.7f);
    ImGui::TableNextColumn();
    ImGui::TextUnformatted("Name");
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(mDataPtr != nullptr ? mDataPtr->mName.c_str() : "");
    ImGui::TableNextColumn();
    ImGui::TextUnformatted("Inherit From");
    ImGui::TableNextColumn();
    ImGui::SetNextItemWidth(280.0f);
    if (ImGui::BeginCombo("##inherit_combo", mCurrent.mInheritFrom.c_str(),
                          ImGuiComboFlags_PopupAlignLeft | ImGuiComboFlags_HeightLarge))
    {
        skipInput = true;
        for (const ObstacleData* record : sAssetSwatch.mObstacleDatas)
        {
            if (record == nullptr)
                continue;
            const bool selected = record->mName == mCurrent.mInheritFrom;
            if (ImGui::Selectable(record->mName.c_str(), selected))
            {
                mCurrent.mInheritFrom = record->mName;
                MarkChanged();
            }
            if (selected)
                ImGui::SetItemDefaultFocus();
        }
        ImGui::EndCombo();
    }
    ImGui::EndTable();
}

void ImExtentEditor::HandleKeys()
{
    // The live editor has its own Ctrl+Z: the window takes the keys only while it has the focus.
    if (!ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows) || !ImGui::GetIO().KeyCtrl)
        return;
    // Undo and redo repeat while the key is held; saving does not, so a held Ctrl+S writes the
    // file once.
    if (ImGui::IsKeyPressed(kExtentKeyZ, true))
        Undo();
    if (ImGui::IsKeyPressed(kExtentKeyY, true))
        Redo();
    if (ImGui::IsKeyPressed(kExtentKeyS, false))
        ApplyChanges();
}

// Outside the canvas it returns with highlightValid still false. A drag keeps its mode there and
// goes on when the mouse comes back, unless the button was released meanwhile.
void ImExtentEditor::HandleCanvasMouse(bool& highlightValid, int32_t& highlighted)
{
    const ImGuiIO& io = ImGui::GetIO();
    const Vector2 mouse(io.MousePos.x, io.MousePos.y);
    if (mouse.x < mCanvasRect.x || mouse.y < mCanvasRect.y || mouse.x >= mCanvasRect.x + mCanvasRect.width ||
        mouse.y >= mCanvasRect.y + mCanvasRect.height)
        return;
    // The lower bound keeps the scale positive for CanvasToExtent: at zoom 1.0, twelve notches
    // down give 0.1 instead of -0.2.
    if (io.MouseWheel != 0.0f)
        mZoom = std::max(0.1f, mZoom + 0.1f * io.MouseWheel);
    if (io.MouseDown[ImGuiMouseButton_Right])
    {
        // A drag across the full canvas width is one turn, rounded to whole degrees per frame: 11
        // pixels on a 440 pixel canvas turn the preview by 9.
        if (io.KeyCtrl)
            mPreviewAngle += std::floor(io.MouseDelta.x * 360.0f / mCanvasRect.width);
        else
            mViewPan = mViewPan + Vector2(io.MouseDelta.x, io.MouseDelta.y);
    }
    // Converted after the zoom and pan above, so the point matches the view this frame draws.
    Vector2 m = CanvasToExtent(mouse);
    const int32_t count = mCurrent.mNumPoints;
    const bool marksDrag = mDragFrames % kSnapshotEveryFrames == 0;
    switch (mDragMode)
    {
    case kDragNone:
    {
        // Reset while idle, so the next drag starts at 0 and its first frame records an undo step.
        mDragFrames = 0;
        int32_t hovered = -1;
        // The radius is in extent units, so it covers more pixels when zoomed in: 20 units are 40
        // pixels at a scale of 2. The limit is inclusive, and of two points at equal distance the
        // later one wins, which is also the one drawn on top.
        float best = kPickDistanceSquared;
        for (int32_t i = 0; i < count; ++i)
        {
            const Vector2 d = mCurrent.mPoints[i] - m;
            const float distance = d.x * d.x + d.y * d.y;
            if (distance <= best)
            {
                best = distance;
                hovered = i;
            }
        }
        // The centre handle sits at extent (0, 0) and uses the index just past the last point, as
        // in DrawCanvas. It is tested last, so an outline point near the origin can still be
        // picked.
        if (hovered < 0 && m.x * m.x + m.y * m.y <= kPickDistanceSquared)
            hovered = count;
        highlightValid = true;
        highlighted = hovered;
        if (ImGui::IsMouseClicked(ImGuiMouseButton_Left))
        {
            if (hovered < 0)
            {
                // With the point array full, a click on empty canvas does nothing.
                if (count < static_cast<int32_t>(Extents::kMaxPoints))
                {
                    mCurrent.mPoints[count] = m;
                    mCurrent.mNumPoints = count + 1;
                    mSelectedPoint = count;
                    mDragMode = kDragPoint;
                    // Records the state without the point; the first drag frame then records the
                    // state with it, so the placing and the moving are undone separately.
                    MarkChanged();
                }
            }
            else if (hovered < count)
            {
                mSelectedPoint = hovered;
                mDragMode = kDragPoint;
            }
            else
                mDragMode = kDragCentre;
        }
        if (ImGui::IsKeyPressed(kExtentKeyBackspace, true))
        {
            MarkChanged();
            // Takes the last point of the list, whichever one is hovered.
            if (mCurrent.mNumPoints > 0)
                --mCurrent.mNumPoints;
            ClampIndices();
        }
        break;
    }
    case kDragPoint:
    {
        if (marksDrag)
            MarkChanged();
        ++mDragFrames;
        // Besides guarding the array, this keeps count above zero for the modulo below.
        if (mSelectedPoint < 0 || mSelectedPoint >= count)
            break;
        if (io.KeyShift)
        {
            // The outline is closed, so neighbours wrap: with 4 points, point 0 has point 3 as its
            // previous one.
            const Vector2 previous = mCurrent.mPoints[(mSelectedPoint + count - 1) % count];
            const Vector2 next = mCurrent.mPoints[(mSelectedPoint + 1) % count];
            m = SnapToNeighbours(m, previous, next);
        }
        mCurrent.mPoints[mSelectedPoint] = m;
        break;
    }
    case kDragCentre:
    {
        if (marksDrag)
            MarkChanged();
        ++mDragFrames;
        const float s = mFitScale * mZoom;
        // Solves ExtentToCanvas for the offset that puts extent (0, 0) at the mouse height: centre
        // 300, mouse 260, scale 2 and no image offset give 20. CanvasToExtent would not do here,
        // because it already contains the offset being changed. The horizontal offset is left to
        // the "X,Y" field.
        mCurrent.mOffset.y = (GetCanvasCentre().y - mouse.y) / s - mImageOffset.y;
        break;
    }
    case kDragTallness:
    {
        if (marksDrag)
            MarkChanged();
        ++mDragFrames;
        const Vector2 origin =
            mTallnessOrigin >= 0 && mTallnessOrigin < count ? mCurrent.mPoints[mTallnessOrigin] : Vector2();
        // Extent y grows down the screen, so the mouse must be above the origin point; level with
        // it or below gives 0. An origin at y 10 and a mouse at -90 make 100 units, a tallness of
        // 115.47.
        mCurrent.mTallness = std::max(origin.y - m.y, 0.0f) * kExtentTallnessFromScreen;
        break;
    }
    default:
        break;
    }
}

void ImExtentEditor::DrawControls()
{
    if (!ImGui::BeginTable("##extent_ctrls", 2, 0, ImVec2(kExtentTableWidth, 0.0f)))
        return;
    ImGui::TableNextColumn();
    ImGui::BeginDisabled(mUndoStack.IsEmpty());
    if (ImGui::Button("Undo"))
        Undo();
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::BeginDisabled(mRedoStack.IsEmpty());
    if (ImGui::Button("Redo"))
        Redo();
    ImGui::EndDisabled();

    ImGui::TableNextColumn();
    // The mode outlasts the button click, so the handle follows the mouse over the canvas with no
    // button held, until the next left release. "Set Tallness" works the same way.
    if (ImGui::Button("Set Center"))
        mDragMode = kDragCentre;
    ImGui::TableNextColumn();
    // Writes two floats from this address, so it relies on y directly following x in Vector2; the
    // point fields below do too.
    if (ImGui::InputFloat2("X,Y", &mCurrent.mOffset.x, "%.0f"))
        MarkChanged();
    ImGui::TableNextColumn();
    if (ImGui::Button("Set Tallness"))
        mDragMode = kDragTallness;
    ImGui::TableNextColumn();
    if (ImGui::InputFloat("Tallness", &mCurrent.mTallness, 1.0f, 5.0f, "%.0f"))
        MarkChanged();
    ImGui::TableNextColumn();
    // Wraps round: with 4 points, origin 3 goes to 0. The test avoids a modulo by zero. The origin
    // is not part of the snapshot, so no change is marked.
    if (ImGui::Button("Cycle Tallness Origin"))
        mTallnessOrigin = mCurrent.mNumPoints > 0 ? (mTallnessOrigin + 1) % mCurrent.mNumPoints : 0;
    ImGui::TableNextColumn();
    const auto boundsToggle = [](const char* label, bool& option) {
        // These are display options, not extents: a toggle saves the profile and leaves the undo
        // ring and the unsaved flag alone.
        if (ImGui::Checkbox(label, &option))
            ProfileManager::SaveProfileLocal(ProfileManager::sCurrentProfileName, true, true);
    };
    boundsToggle("Iso Bounds", ConfigOptions::ExtentEditorShowIsoBounds);
    ImGui::TableNextColumn();
    boundsToggle("3D Bounds", ConfigOptions::ExtentEditorShow3DBounds);
    ImGui::TableNextColumn();
    if (ImGui::Button("Clear Points!"))
    {
        MarkChanged();
        mCurrent.mNumPoints = 0;
        mTallnessOrigin = 0;
    }
    ImGui::TableNextColumn();
    if (ImGui::Button("Delete Last Point"))
    {
        MarkChanged();
        // The selection, tallness origin and a running drag are adjusted by the ClampIndices call
        // that Draw makes after this table.
        if (mCurrent.mNumPoints > 0)
            --mCurrent.mNumPoints;
    }
    ImGui::TableNextColumn();
    if (mCurrent.mNumPoints == 0)
        ImGui::TextDisabled("Click to Add Points");
    for (int32_t i = 0; i < mCurrent.mNumPoints; ++i)
    {
        char label[24];
        // The label is also the ImGui ID, so the index keeps the point fields from sharing one.
        std::snprintf(label, sizeof(label), "[%d]", static_cast<int>(i));
        if (ImGui::InputFloat2(label, &mCurrent.mPoints[i].x, "%.0f"))
            MarkChanged();
    }
    ImGui::TableNextColumn();
    if (ImGui::Button("Add New Point"))
    {
        MarkChanged();
        if (mCurrent.mNumPoints < static_cast<int32_t>(Extents::kMaxPoints))
        {
            mCurrent.mPoints[mCurrent.mNumPoints] = NextNewPoint(mCurrent);
            ++mCurrent.mNumPoints;
        }
    }
    ImGui::EndTable();
}

// Draws back to front: grid, picture, bounds, outline, handles, tallness line, border. It changes
// no extents, so it can run after the undo step has been recorded.
void ImExtentEditor::DrawCanvas(const PreviewImage& image, int32_t highlighted)
{
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImVec2 canvasMin(mCanvasRect.x, mCanvasRect.y);
    const ImVec2 canvasMax(mCanvasRect.x + mCanvasRect.width, mCanvasRect.y + mCanvasRect.height);
    // Returns before a clip rectangle is pushed, which keeps the push and pop calls paired, and
    // before InvisibleButton, which asserts on a zero size.
    if (mCanvasRect.width <= 0.0f || mCanvasRect.height <= 0.0f)
        return;

    // The grid: the two isometric line families, one line every 20 pixels down the left edge.
    draw->PushClipRect(canvasMin, canvasMax, true);
    const ImU32 gridColour = ExtentRgba(64, 64, 64, 128);
    const float reach = mCanvasRect.width;
    // The height an isometric line gains across the full width. The first loop runs this far past
    // the bottom, because lines starting below the canvas climb into it.
    const float rise = mCanvasRect.width * (kIsoProjectY / kIsoProjectX);
    for (float y = canvasMin.y; y <= canvasMax.y + rise; y += kExtentGridStep)
        draw->AddLine(ImVec2(canvasMin.x, y), ImVec2(canvasMin.x + reach, y - rise), gridColour, 1.0f);
    // Starts above the canvas by the rise rounded up to whole steps, so both families meet the
    // left edge at the same points: a rise of 225 starts 240 above.
    for (float y = canvasMin.y - std::ceil(rise / kExtentGridStep) * kExtentGridStep; y <= canvasMax.y;
         y += kExtentGridStep)
        draw->AddLine(ImVec2(canvasMin.x, y), ImVec2(canvasMin.x + reach, y + rise), gridColour, 1.0f);
    draw->PopClipRect();

    ImGui::SetCursorScreenPos(canvasMin);
    // Claims the area as an item; without it, a left drag on the canvas would move the whole
    // window.
    ImGui::InvisibleButton("#canvas", ImVec2(mCanvasRect.width, mCanvasRect.height));

    draw->PushClipRect(canvasMin, canvasMax, true);
    const float s = mFitScale * mZoom;
    // Picture pixels become extent units through mImageScale, then screen pixels through s.
    const float pictureScale = s * mImageScale;
    const Vector2 centre = GetCanvasCentre();
    const Vector2 frameMin = centre - image.mFrameSize * (pictureScale * 0.5f);
    const Vector2 frameMax = frameMin + image.mFrameSize * pictureScale;
    draw->AddRect(ExtentImVec2(frameMin), ExtentImVec2(frameMax), ExtentRgba(255, 255, 255, 255), 0.0f, 0, 1.0f);
    // Without a texture id the white frame is still drawn and the outline can be edited as usual.
    if (void* textureId = ForgeRenderer::GetImGuiTextureId(image.mTexture))
    {
        const Vector2 regionMin = frameMin + image.mRegionOffset * pictureScale;
        const Vector2 regionMax = regionMin + image.mRegionSize * pictureScale;
        draw->AddImage(static_cast<ImTextureID>(textureId), ExtentImVec2(regionMin), ExtentImVec2(regionMax),
                       ExtentImVec2(image.mUv0), ExtentImVec2(image.mUv1), ExtentRgba(255, 255, 255, 255));
    }

    const int32_t count = mCurrent.mNumPoints;
    if (count > 0 && (ConfigOptions::ExtentEditorShowIsoBounds || ConfigOptions::ExtentEditorShow3DBounds))
    {
        // Inverted limits, so the first point replaces all four; the test of count above
        // guarantees there is one.
        float uMin = FLT_MAX;
        float uMax = -FLT_MAX;
        float vMin = FLT_MAX;
        float vMax = -FLT_MAX;
        for (int32_t i = 0; i < count; ++i)
        {
            const Vector2 iso = ToIso(mCurrent.mPoints[i]);
            uMin = std::min(uMin, iso.x);
            uMax = std::max(uMax, iso.x);
            vMin = std::min(vMin, iso.y);
            vMax = std::max(vMax, iso.y);
        }
        const float k = IsoHeightShift(mCurrent.mTallness);
        // A corner (v, u), raised by the tallness when `raised`, on the canvas.
        const auto corner = [&](float v, float u, bool raised) {
            // Taking the shift from u and adding it to v leaves u + v, and so x, unchanged, while
            // u - v drops by twice the shift: the corner moves straight up the screen.
            const float shift = raised ? k : 0.0f;
            return ExtentImVec2(ExtentToCanvas(FromIso(Vector2(u - shift, v + shift))));
        };
        // The corner lists below run counter-clockwise on the screen, and ImGui expects clockwise
        // order for the smoothed edges of a filled polygon. The caller's array is reversed in
        // place.
        const auto fillReversed = [draw](ImVec2* points, int n, ImU32 colour) {
            std::reverse(points, points + n);
            draw->AddConvexPolyFilled(points, n, colour);
        };
        if (ConfigOptions::ExtentEditorShowIsoBounds)
        {
            ImVec2 ground[4] = {corner(vMin, uMin, false), corner(vMin, uMax, false), corner(vMax, uMax, false),
                                corner(vMax, uMin, false)};
            fillReversed(ground, 4, ExtentRgba(255, 182, 192, 128));
        }
        if (ConfigOptions::ExtentEditorShow3DBounds)
        {
            // The silhouette of the raised box: three raised corners, then three on the ground.
            // The raised front corner falls inside the shape and the rear ground corner is hidden
            // behind it, so both are left out.
            ImVec2 hexagon[6] = {corner(vMax, uMax, true),  corner(vMax, uMin, true),  corner(vMin, uMin, true),
                                 corner(vMin, uMin, false), corner(vMin, uMax, false), corner(vMax, uMax, false)};
            fillReversed(hexagon, 6, ExtentRgba(0, 0, 255, 64));
        }
    }

    if (count > 0)
    {
        // One slot more than the point limit, because the outline is closed by repeating its first
        // point.
        ImVec2 outline[Extents::kMaxPoints + 1];
        for (int32_t i = 0; i < count; ++i)
            outline[i] = ExtentImVec2(ExtentToCanvas(mCurrent.mPoints[i]));
        outline[count] = outline[0];
        draw->AddPolyline(outline, count + 1, ExtentRgba(0, 255, 0, 255), 0, 1.0f);
    }
    // Runs one past the last point to draw the centre handle at extent (0, 0), the index
    // HandleCanvasMouse reports for it. With no points that handle has index 0 and is drawn
    // yellow.
    for (int32_t i = 0; i <= count; ++i)
    {
        const ImVec2 at = ExtentImVec2(ExtentToCanvas(i < count ? mCurrent.mPoints[i] : Vector2()));
        const ImU32 colour = i == 0 ? ExtentRgba(255, 255, 0, 255) : ExtentRgba(255, 0, 0, 255);
        if (i == highlighted)
            draw->AddRectFilled(ImVec2(at.x - 4.0f, at.y - 4.0f), ImVec2(at.x + 4.0f, at.y + 4.0f), colour);
        else
            draw->AddRect(ImVec2(at.x - 3.0f, at.y - 3.0f), ImVec2(at.x + 3.0f, at.y + 3.0f), colour, 0.0f, 0, 1.0f);
    }
    const Vector2 base = ExtentToCanvas(mTallnessOrigin < count ? mCurrent.mPoints[mTallnessOrigin] : Vector2());
    draw->AddLine(ExtentImVec2(base), ImVec2(base.x, base.y - mCurrent.mTallness * s * kIsoHeightScale),
                  ExtentRgba(0, 0, 255, 255), 2.0f);
    draw->PopClipRect();
    draw->AddRect(canvasMin, canvasMax, ExtentRgba(255, 255, 255, 255), 0.0f, 0, 1.0f);
}

// Yes, No and Cancel each settle both reasons for asking: a closed window with unsaved edits, and
// another record waiting to be opened.
void ImExtentEditor::DrawUnsavedPopup()
{
    // A plain popup, opened again every frame while the question stands: a modal one trips the
    // debug GUI's check of windows that appear behind a modal (the debug display, for one).
    const ImVec2 windowPos = ImGui::GetWindowPos();
    const ImVec2 windowSize = ImGui::GetWindowSize();
    ImGui::SetNextWindowPos(ImVec2(windowPos.x + windowSize.x * 0.5f, windowPos.y + windowSize.y * 0.5f),
                            ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    if (!ImGui::BeginPopup(kExtentUnsavedPopup, ImGuiWindowFlags_AlwaysAutoResize))
        return;
    // When the changes cannot be applied, the question is reversed: Yes goes back to editing
    // instead of saving.
    if (mApplyDisabled)
    {
        ImGui::TextColored(ExtentWarningColour(), "Must fix errors in order to save");
        ImGui::TextUnformatted("Would you like to fix them?");
        ImGui::TextUnformatted("'No' will discard changes.");
    }
    else
        ImGui::TextUnformatted("Would you like to save before closing?");
    ImGui::Separator();
    // Copied because the answers below clear mPendingRecord, and so does OpenNow.
    const GameData* pending = mPendingRecord;
    const bool yes = ImGui::Button("Yes", ImVec2(kExtentPopupButtonWidth, 0.0f));
    ImGui::SetItemDefaultFocus();
    if (yes)
    {
        if (mApplyDisabled)
        {
            mOpen = true;
            mPendingRecord = nullptr;
        }
        else
        {
            ApplyChanges();
            // A cleared unsaved flag is the sign that the write succeeded. After a failure the
            // waiting record is dropped and the edits stay; if the window had been closed, the
            // next frame asks again.
            if (pending != nullptr && !mUnsavedChanges)
                OpenNow(*pending);
            else
                mPendingRecord = nullptr;
        }
        ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    if (ImGui::Button("No", ImVec2(kExtentPopupButtonWidth, 0.0f)))
    {
        // The edits are dropped: the window stays closed, or shows the record that waited.
        mCurrent = mSaved;
        mUnsavedChanges = false;
        if (pending != nullptr)
            OpenNow(*pending);
        ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    if (ImGui::Button("Cancel", ImVec2(kExtentPopupButtonWidth, 0.0f)))
    {
        // Undoes the click on the title bar's close button, which had cleared mOpen; the edits and
        // undo rings stay as they were.
        mOpen = true;
        mPendingRecord = nullptr;
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

}  // namespace vel
