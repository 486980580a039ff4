#version 450
// MultiplyAndLerp whose weight is scaled by the second texture's red channel (the
// recolour mask), so only masked parts take "LerpColor".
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
    outColor = vec4(mix(texel.rgb, LerpColor.rgb * texel.a, LerpColor.a * mask), texel.a);
}
