#version 450
// The bloom ("Texture") laid over the image it came from ("Base"), each with its own
// intensity and saturation; the base is dimmed where the bloom is bright.
in vec4 vColor;
in vec2 vUv;
layout(binding = 0) uniform sampler2D Texture;
layout(std140, binding = 1) uniform BloomUniforms
{
    float BloomIntensity;
    float BaseIntensity;
    float BloomSaturation;
    float BaseSaturation;
};
layout(binding = 2) uniform sampler2D Base;
layout(location = 0) out vec4 outColor;

vec3 Saturate(vec3 c, float amount)
{
    float grey = dot(c, vec3(0.299, 0.587, 0.114));
    return mix(vec3(grey), c, amount);
}

void main()
{
    vec3 bloom = Saturate(texture(Texture, vUv).rgb, BloomSaturation) * BloomIntensity;
    vec4 base = texture(Base, vUv);
    vec3 baseColour = Saturate(base.rgb, BaseSaturation) * BaseIntensity;
    baseColour *= 1.0 - clamp(bloom, 0.0, 1.0);
    outColor = vec4(baseColour + bloom, base.a) * vColor;
}
