#version 450
// Outline while editing: as Outline, drawn in "u_OutlineColor" (r, g, b, a) so selected
// things stand out from their vertex colour.
in vec4 vColor;
in vec4 vUv;
in vec3 vNormal;
in vec4 vCentre;
in vec3 vVector;
layout(binding = 0) uniform sampler2D Texture;
layout(std140, binding = 1) uniform OutlineUniforms
{
    vec4 u_OutlineColor;
    vec2 u_StepSize;
    float u_outlineThreshold;
};
layout(location = 0) out vec4 outColor;

void main()
{
    float alpha = texture(Texture, vUv.xy).a;
    float around = max(max(texture(Texture, vUv.xy + vec2(u_StepSize.x, 0.0)).a,
                           texture(Texture, vUv.xy - vec2(u_StepSize.x, 0.0)).a),
                       max(texture(Texture, vUv.xy + vec2(0.0, u_StepSize.y)).a,
                           texture(Texture, vUv.xy - vec2(0.0, u_StepSize.y)).a));
    float edge = (alpha < u_outlineThreshold && around >= u_outlineThreshold) ? 1.0 : 0.0;
    outColor = u_OutlineColor * edge;
}
