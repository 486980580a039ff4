#version 450
// MultiplyAndLerp after AddColor: the shader vector is added, then the colour moves
// towards "LerpColor" (r, g, b, weight).
in vec4 vColor;
in vec4 vUv;
in vec3 vNormal;
in vec4 vCentre;
in vec3 vVector;
layout(binding = 0) uniform sampler2D Texture;
layout(std140, binding = 1) uniform LerpUniforms
{
    vec4 LerpColor;
};
layout(location = 0) out vec4 outColor;

void main()
{
    vec4 texel = texture(Texture, vUv.xy) * vColor;
    vec3 added = texel.rgb + vVector * texel.a;
    outColor = vec4(mix(added, LerpColor.rgb * texel.a, LerpColor.a), texel.a);
}
