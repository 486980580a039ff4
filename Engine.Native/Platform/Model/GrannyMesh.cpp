/*
 * Answers questions about a mesh's vertices and indices and ties the bones a mesh names to the
 * bones of a skeleton. The getters take a null mesh or binding and answer with zero or null. A
 * binding resolves bone names to skeleton indices once, when it is made, so later users read a
 * plain index array. The binding owns that array, and GrannyFreeMeshBinding releases both.
 */
#include "Platform/Model/GrannyLog.h"
#include "Platform/Model/GrannyObjects.h"
#include "Platform/Os/Memory.h"

#include <cstring>

namespace vel
{

int32_t GrannyGetMeshVertexCount(const GrannyMesh* mesh)
{
    return mesh && mesh->PrimaryVertexData ? mesh->PrimaryVertexData->VertexCount : 0;
}

const GrannySkinnedVertex* GrannyGetMeshVertices(const GrannyMesh* mesh)
{
    return mesh && mesh->PrimaryVertexData ? mesh->PrimaryVertexData->Vertices : nullptr;
}

int32_t GrannyGetMeshIndexCount(const GrannyMesh* mesh)
{
    return mesh ? mesh->IndexCount : 0;
}

// Copies the indices unconverted, so only a width of 2 bytes is accepted. The destination must
// hold IndexCount * 2 bytes: 300 indices need 600. A mesh without indices succeeds and writes
// nothing.
bool GrannyCopyMeshIndices(const GrannyMesh* mesh, int32_t bytesPerIndex, void* destination)
{
    if (mesh == nullptr || destination == nullptr)
        return false;
    if (bytesPerIndex != sizeof(uint16_t))
    {
        GRANNY_REPORT_ERROR(GrannyMeshLogMessage, "Mesh \"%s\" has 2-byte indices, not %d-byte ones", mesh->Name,
                            bytesPerIndex);
        return false;
    }
    if (mesh->IndexCount > 0)
        memcpy(destination, mesh->Indices, size_t(mesh->IndexCount) * sizeof(uint16_t));
    return true;
}

// Whole triangles only: 302 indices count as 100.
int32_t GrannyGetMeshTriangleCount(const GrannyMesh* mesh)
{
    return GrannyGetMeshIndexCount(mesh) / 3;
}

GrannyMeshBinding* GrannyNewMeshBinding(const GrannyMesh* mesh, const GrannySkeleton* fromSkeleton,
                                        const GrannySkeleton* toSkeleton)
{
    if (mesh == nullptr || fromSkeleton == nullptr || toSkeleton == nullptr)
    {
        GRANNY_REPORT_ERROR(GrannyMeshLogMessage, "A mesh binding needs a mesh and two skeletons");
        return nullptr;
    }
    GrannyMeshBinding* binding = VEL_NEW(GrannyMeshBinding);
    int32_t count = mesh->BoneBindingCount;
    int32_t* indices = count > 0 ? static_cast<int32_t*>(VEL_ALLOC(size_t(count) * sizeof(int32_t))) : nullptr;
    // Both allocations are made before either is checked, so one cleanup covers either failing. A
    // null index array is a failure only when there are bones to bind.
    if (binding == nullptr || (count > 0 && indices == nullptr))
    {
        VEL_FREE(indices);
        VEL_DELETE(binding);
        GRANNY_REPORT_ERROR(GrannyMemoryLogMessage, "Out of memory for the binding of mesh \"%s\"", mesh->Name);
        return nullptr;
    }
    for (int32_t b = 0; b < count; ++b)
    {
        const char* name = mesh->BoneBindings[b].BoneName;
        indices[b] = -1;
        // The search stops at the first bone of that name, so a repeated name binds to the lowest
        // index.
        for (int32_t bone = 0; bone < toSkeleton->BoneCount && indices[b] < 0; ++bone)
        {
            if (strcmp(toSkeleton->Bones[bone].Name, name) == 0)
                indices[b] = bone;
        }
        // One missing bone refuses the whole binding. Users of a finished binding can therefore
        // index toSkeleton's bones without testing for -1.
        if (indices[b] < 0)
        {
            GRANNY_REPORT_ERROR(GrannyMeshLogMessage, "Mesh \"%s\" binds bone \"%s\", which skeleton \"%s\" lacks",
                                mesh->Name, name, toSkeleton->Name);
            VEL_FREE(indices);
            VEL_DELETE(binding);
            return nullptr;
        }
    }
    binding->mBoneCount = count;
    binding->mToBoneIndices = indices;
    // Counted only once nothing can fail any more, which keeps the count level with
    // GrannyFreeMeshBinding.
    GrannyCountMade(GrannyHandleKind::MeshBinding);
    return binding;
}

int32_t GrannyGetMeshBindingBoneCount(const GrannyMeshBinding* binding)
{
    return binding ? binding->mBoneCount : 0;
}

// The array belongs to the binding and is gone once that is freed. It is null for a binding of no
// bones as well as for a null binding.
const int32_t* GrannyGetMeshBindingToBoneIndices(const GrannyMeshBinding* binding)
{
    return binding ? binding->mToBoneIndices : nullptr;
}

void GrannyFreeMeshBinding(GrannyMeshBinding* binding)
{
    if (binding == nullptr)
        return;
    VEL_FREE(binding->mToBoneIndices);
    VEL_DELETE(binding);
    GrannyCountFreed(GrannyHandleKind::MeshBinding);
}

}  // namespace vel
