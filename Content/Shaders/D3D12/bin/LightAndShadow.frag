#version 450
// A light masked by its shadow map: "ShadowMap" is sampled at the light sprite's place
// inside its atlas rectangle ("AtlasRect": x / W, y / H, W / w, H / h) over "Resolution"
// (the sprite's size in pixels); shadowed texels darken the light.
in vec4 vColor;
in vec4 vUv;
in vec3 vNormal;
in vec4 vCentre;
in vec3 vVector;
layout(binding = 0) uniform sampler2D Texture;
layout(std140, binding = 1) uniform ShadowUniforms
{
    vec4 AtlasRect;
    vec2 Resolution;
};
layout(binding = 2) uniform sampler2D ShadowMap;
layout(location = 0) out vec4 outColor;

void main()
{
    vec4 texel = texture(Texture, vUv.xy) * vColor;
    vec2 local = (vUv.xy - AtlasRect.xy) * AtlasRect.zw;
    vec2 texelSize = 1.0 / max(Resolution, vec2(1.0));
    float lit = texture(ShadowMap, clamp(local, texelSize * 0.5, 1.0 - texelSize * 0.5)).r;
    outColor = texel * lit;
}
