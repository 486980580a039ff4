#version 450
// AddColorMultiplyAndLerp whose lerp weight is scaled by the second texture's red
// channel (the recolour mask).
in vec4 vColor;
in vec4 vUv;
in vec3 vNormal;
in vec4 vCentre;
in vec3 vVector;
layout(binding = 0) uniform sampler2D Texture;
layout(binding = 1) uniform sampler2D Texture2;
layout(std140, binding = 1) uniform LerpUniforms
{
    vec4 LerpColor;
};
layout(location = 0) out vec4 outColor;

void main()
{
    vec4 texel = texture(Texture, vUv.xy) * vColor;
    float mask = texture(Texture2, vUv.zw).r;
    vec3 added = texel.rgb + vVector * texel.a;
    outColor = vec4(mix(added, LerpColor.rgb * texel.a, LerpColor.a * mask), texel.a);
}
