#version 450
// YUVA with the shader vector (the drawable's added colour) added where the frame covers.
in vec4 vColor;
in vec4 vUv;
in vec3 vNormal;
in vec4 vCentre;
in vec3 vVector;
layout(binding = 0) uniform sampler2D Texture;
layout(binding = 1) uniform sampler2D Texture2;
layout(binding = 2) uniform sampler2D Texture3;
layout(binding = 3) uniform sampler2D Texture4;
layout(location = 0) out vec4 outColor;

vec4 YuvaToRgba(vec2 uv)
{
    float y = texture(Texture, uv).r - 0.0625;
    float cr = texture(Texture2, uv).r - 0.5;
    float cb = texture(Texture3, uv).r - 0.5;
    float alpha = texture(Texture4, uv).r;
    vec3 rgb = vec3(1.164 * y + 1.596 * cr, 1.164 * y - 0.813 * cr - 0.391 * cb, 1.164 * y + 2.018 * cb);
    return vec4(clamp(rgb, 0.0, 1.0) * alpha, alpha);
}

void main()
{
    vec4 frame = YuvaToRgba(vUv.xy) * vColor;
    outColor = vec4(frame.rgb + vVector * frame.a, frame.a);
}
