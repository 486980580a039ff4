#version 450
// Skinned models from the static model buffers, packed: POSITION holds x and y as binary16 halves
// of its first word (x low) and z in the low half of its second; NORMAL three 10-bit fields of
// 0..1; JOINTS and WEIGHTS four bytes each (the first in the top byte); TEXCOORD0 u and v as
// binary16 halves (u low). The bone palette skins the vertex, "ObjToWorld" places it, the batch's
// view-to-clip matrix "ViewToClipCenter" (set by the pass that draws the models) projects it and
// "ObjDepth" moves it in depth.
layout(location = 0) in uvec2 POSITION;
layout(location = 1) in uint NORMAL;
layout(location = 2) in uint JOINTS;
layout(location = 3) in uint WEIGHTS;
layout(location = 4) in uint TEXCOORD0;

layout(std140, binding = 0) uniform ModelView
{
    mat4 ViewToClipCenter;
    float ObjDepth;
};

layout(std140, binding = 4) uniform ModelBatch
{
    mat4 ObjToWorld;
    mat4 BoneMatrices[90];
};

out vec2 vUv;
out vec3 vNormal;
out float vHeight;

uvec4 Bytes(uint word)
{
    return uvec4(word >> 24, (word >> 16) & 255u, (word >> 8) & 255u, word & 255u);
}

// Three 10-bit fields of 0..1, x in the lowest bits.
vec3 UnpackNormal(uint word)
{
    return vec3(uvec3(word, word >> 10, word >> 20) & uvec3(1023u)) / 1023.0;
}

void main()
{
    vec3 position = vec3(unpackHalf2x16(POSITION.x), unpackHalf2x16(POSITION.y).x);
    uvec4 joints = min(Bytes(JOINTS), uvec4(89u));
    vec4 weights = vec4(Bytes(WEIGHTS)) / 255.0;
    mat4 skin = BoneMatrices[joints.x] * weights.x + BoneMatrices[joints.y] * weights.y +
                BoneMatrices[joints.z] * weights.z + BoneMatrices[joints.w] * weights.w;
    if (dot(weights, vec4(1.0)) == 0.0)
        skin = mat4(1.0);
    vec4 world = ObjToWorld * skin * vec4(position, 1.0);
    vUv = unpackHalf2x16(TEXCOORD0);
    vNormal = normalize(mat3(ObjToWorld) * mat3(skin) * UnpackNormal(NORMAL) + vec3(0.0, 0.0, 1e-6));
    vHeight = -world.z;
    gl_Position = ViewToClipCenter * world;
    gl_Position.z += ObjDepth * gl_Position.w;
}
