#pragma once
// Test support for the draw-list sort and the sort-score system: a plain render component with a
// settable group and a scene graph whose nodes stand apart, so that every node gets an order.
#include "Code/Helpers/IsometricSceneGraph.h"
#include "Code/Rendering/IRenderComponent.h"

#include <cstdint>
#include <vector>

namespace vel::test
{

class SortComponent : public IRenderComponent
{
public:
    static constexpr uint32_t kType = IRenderComponent::kType;

    SortComponent(uint32_t entityIndex, SortMode mode, uint64_t key = 0, uint32_t depth = 0, HashGuid group = HashGuid())
        : IRenderComponent(kType), mGroup(group)
    {
        mEntity.mIndex = entityIndex;
        mEntity.mGeneration = 1;
        mSortMode = mode;
        mSortKey = key;
        mSortValue = depth;
    }

    void UpdateSortKey() override { ++mKeyUpdates; }
    void PrepareDraw() override {}
    void Draw(float) override {}
    HashGuid GetGroup() const override { return mGroup; }

    HashGuid mGroup;
    uint32_t mKeyUpdates = 0;
};

inline IsometricSceneGraph::Node ApartNode(const Entity& entity, float place)
{
    IsometricSceneGraph::Node node;
    node.Key = entity;
    node.Box = IsoBox{place, place + 1.0f, place, place + 1.0f, 0.0f, 0.0f};
    node.Footprint = IsoBox::GetScreenExtent(node.Box);
    node.DrawArea = Rectangle(static_cast<int32_t>(place) * 10, 0, 1, 1);
    return node;
}

// A graph that has numbered one node per entity.
inline void NumberEntities(IsometricSceneGraph& graph, const std::vector<Entity>& entities)
{
    std::vector<IsometricSceneGraph::Node> nodes;
    for (size_t i = 0; i < entities.size(); ++i)
        nodes.push_back(ApartNode(entities[i], static_cast<float>(i) * 20.0f));
    graph.UpdateNodes(Span<const IsometricSceneGraph::Node>(nodes.data(), nodes.size()));
    graph.Sort();
}

}  // namespace vel::test
