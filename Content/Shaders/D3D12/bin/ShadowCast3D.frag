#version 450
// The ground shadow of a model: the shadow target ("Texture") at the quad's place in it
// ("ShadowMat"), dark where a shadow mesh was drawn, faded by "Alpha". The quad's vertices carry
// positions only, so its vertex colour is not read.
in vec4 vShadowCoord;
layout(binding = 0) uniform sampler2D Texture;
layout(std140, binding = 4) uniform ShadowBatch
{
    mat4 ShadowMat;
    float Alpha;
};
layout(location = 0) out vec4 outColor;

void main()
{
    vec2 uv = vShadowCoord.xy / vShadowCoord.w * 0.5 + 0.5;
    float shadow = texture(Texture, uv).a;
    outColor = vec4(0.0, 0.0, 0.0, shadow * Alpha);
}
