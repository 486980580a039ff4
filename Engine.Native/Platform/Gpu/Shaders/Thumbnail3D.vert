#version 450
// Model thumbnails: the vertices of Granny3D's model buffers (same packing), skinned and placed
// like Granny3D's, projected by the thumbnail camera's "ViewProjMatrix".
layout(location = 0) in uvec2 POSITION;
layout(location = 1) in uint NORMAL;
layout(location = 2) in uint JOINTS;
layout(location = 3) in uint WEIGHTS;
layout(location = 4) in uint TEXCOORD0;

layout(std140, binding = 4) uniform ModelBatch
{
    mat4 ViewProjMatrix;
    mat4 ObjToWorld;
    mat4 BoneMatrices[90];
};

out vec2 vUv;
out vec3 vNormal;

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
    vUv = unpackUnorm2x16(TEXCOORD0);
    vNormal = normalize(mat3(ObjToWorld) * mat3(skin) * unpackSnorm4x8(NORMAL).xyz + vec3(0.0, 0.0, 1e-6));
    gl_Position = ViewProjMatrix * ObjToWorld * skin * vec4(position, 1.0);
}
