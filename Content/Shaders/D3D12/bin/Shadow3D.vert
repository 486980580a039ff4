#version 450
// Shadow meshes of models into the shadow target: skinned like Granny3D's vertices (same packing
// of the inputs it reads), placed by "ObjToWorld" and projected by "ShadowProj".
layout(location = 0) in uvec2 POSITION;
layout(location = 1) in uint JOINTS;
layout(location = 2) in uint WEIGHTS;

layout(std140, binding = 4) uniform ShadowBatch
{
    mat4 ShadowProj;
    mat4 ObjToWorld;
    mat4 BoneMatrices[90];
};

uvec4 Bytes(uint word)
{
    return uvec4(word >> 24, (word >> 16) & 255u, (word >> 8) & 255u, word & 255u);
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
    gl_Position = ShadowProj * ObjToWorld * skin * vec4(position, 1.0);
}
