#version 450
// Lighting3DFast for sprites whose atlas entry asks for it (alpha-tested pass): texels
// below half coverage are dropped.
in vec4 vColor;
in vec4 vUv;
in vec3 vNormal;
in vec4 vCentre;
in vec3 vVector;
layout(binding = 0) uniform sampler2D Texture;
layout(std140, binding = 1) uniform LightUniforms
{
    vec4 u_LightData;
};
layout(location = 0) out vec4 outColor;

void main()
{
    vec4 texel = texture(Texture, vUv.xy) * vColor;
    if (texel.a < 0.5)
        discard;
    outColor = vec4(texel.rgb * u_LightData.rgb, texel.a);
}
