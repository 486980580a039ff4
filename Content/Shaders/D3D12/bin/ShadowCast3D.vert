#version 450
// The ground shadow quad of a model: placed by the batch's camera ("ViewToClip"), and projected
// into the model's shadow target by "ShadowMat" to find where to sample it.
layout(location = 0) in vec4 POSITION;
layout(location = 1) in vec4 COLOR;
layout(location = 2) in vec2 TEXCOORD1;

layout(std140, binding = 0) uniform ViewUniforms
{
    mat4 ViewToClip;
};

layout(std140, binding = 4) uniform ShadowBatch
{
    mat4 ShadowMat;
    float Alpha;
};

out vec4 vShadowCoord;
out vec4 vColor;

void main()
{
    vColor = COLOR;
    vShadowCoord = ShadowMat * vec4(POSITION.xyz, 1.0);
    gl_Position = ViewToClip * vec4(POSITION.xyz, 1.0);
}
