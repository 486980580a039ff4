#pragma once
// The live editor's picking quad tree: the ids of the map's things over their visible rectangles,
// so that the per-frame cursor test visits only the nodes under the cursor. A node holds the ids
// whose rectangle lies inside it but inside no single child; things whose parallax is not 1 are not
// drawn where their rectangle says and sit in a flat list on the root, tested on every query. The
// tree is built lazily by the first query after LiveEditor::sQuadTreeDirty was set, grows by
// Insert between rebuilds and never subdivides then. Main thread only.
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Vector2.h"

#include <tsl/robin_set.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vel
{

class InputHandler;
class Thing;

class QuadTreeNode
{
public:
    static constexpr int32_t kMinSize = 10;
    static constexpr int32_t kMaxThings = 15;
    static constexpr int32_t kRootMargin = 1000;

    explicit QuadTreeNode(const Rectangle& bounds) : mNodeBounds(bounds) {}

    // Emplaces the root over every world thing with a map record, fits and subdivides it.
    static void Build();
    // Recomputes the root's bounds from its things with the margin; moves things whose parallax is
    // not 1 to the parallax list. Without a drawable thing the root stays empty (0, 0, 0, 0).
    void FitRootBounds();
    void Subdivide();
    void SubdivideAll();
    // Files a new or changed thing (called on the root).
    void Insert(int32_t id);
    void QueryCursor(InputHandler& input, std::vector<Thing*>& out);
    void QueryPolygon(const std::vector<Vector2>& points, std::vector<Thing*>& out, bool isRoot);
    void DebugDraw() const;

    bool HasChildren() const { return mTopLeft != nullptr; }

    Rectangle mNodeBounds;
    std::unique_ptr<QuadTreeNode> mTopLeft;
    std::unique_ptr<QuadTreeNode> mTopRight;
    std::unique_ptr<QuadTreeNode> mBottomLeft;
    std::unique_ptr<QuadTreeNode> mBottomRight;
    tsl::robin_set<int32_t> mIds;
    tsl::robin_set<int32_t> mParallaxIds;

private:
    // The children in the walk order top-left, bottom-left, bottom-right, top-right.
    QuadTreeNode* Child(int32_t index) const;
    bool ContainsPoint(Vector2 point) const;
    void QueryCursorAt(InputHandler& input, Vector2 screenPoint, Vector2 worldPoint, std::vector<Thing*>& out);
};

namespace LiveEditor
{
// The root; empty until the first build.
inline std::optional<QuadTreeNode> sQuadTree;
}  // namespace LiveEditor

}  // namespace vel
