#version 450
// Skinned models from the static model buffers, packed: POSITION holds x and y as signed 16-bit
// halves of its first word and z in its second; NORMAL three signed bytes; JOINTS and WEIGHTS four
// bytes each (the first in the top byte); TEXCOORD0 u and v as unsigned 16-bit fractions. The
// bone palette skins the vertex, "ObjToWorld" places it, the batch camera's "ViewToClip"
// projects it and "ObjDepth" moves it in depth.
layout(location = 0) in uvec2 POSITION;
layout(location = 1) in uint NORMAL;
layout(location = 2) in uint JOINTS;
layout(location = 3) in uint WEIGHTS;
layout(location = 4) in uint TEXCOORD0;

layout(std140, binding = 0) uniform ModelView
{
    mat4 ViewToClip;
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

void main()
{
    vec3 position = vec3(float(int(POSITION.x << 16) >> 16), float(int(POSITION.x) >> 16), float(int(POSITION.y)));
    uvec4 joints = min(Bytes(JOINTS), uvec4(89u));
    vec4 weights = vec4(Bytes(WEIGHTS)) / 255.0;
    mat4 skin = BoneMatrices[joints.x] * weights.x + BoneMatrices[joints.y] * weights.y +
                BoneMatrices[joints.z] * weights.z + BoneMatrices[joints.w] * weights.w;
    if (dot(weights, vec4(1.0)) == 0.0)
        skin = mat4(1.0);
    vec4 world = ObjToWorld * skin * vec4(position, 1.0);
    vUv = unpackUnorm2x16(TEXCOORD0);
    vNormal = normalize(mat3(ObjToWorld) * mat3(skin) * unpackSnorm4x8(NORMAL).xyz + vec3(0.0, 0.0, 1e-6));
    vHeight = -world.z;
    gl_Position = ViewToClip * world;
    gl_Position.z += ObjDepth * gl_Position.w;
}
