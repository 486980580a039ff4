#version 450
// Multiplying sprites: the texture times the vertex colour, scaled by "Multiplier" (1 with
// blend state Multiplicative, 2 with Multiplicative2x) around white.
in vec4 vColor;
in vec4 vUv;
in vec3 vNormal;
in vec4 vCentre;
in vec3 vVector;
layout(binding = 0) uniform sampler2D Texture;
layout(std140, binding = 1) uniform MultiplyUniforms
{
    float Multiplier;
};
layout(location = 0) out vec4 outColor;

void main()
{
    vec4 texel = texture(Texture, vUv.xy) * vColor;
    vec3 tint = mix(vec3(1.0), texel.rgb / max(texel.a, 1e-4), texel.a);
    outColor = vec4(tint / Multiplier, texel.a);
}
