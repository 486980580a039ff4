#version 450
// Tinted sprite: the texture times the vertex colour, then moved towards "LerpColor"
// (r, g, b, a from 0 to 1; a is the weight) where the texture covers.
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
    outColor = vec4(mix(texel.rgb, LerpColor.rgb * texel.a, LerpColor.a), texel.a);
}
