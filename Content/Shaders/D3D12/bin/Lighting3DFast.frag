#version 450
// The world's sprites and meshes: the texture times the vertex colour, lit by the batch's
// ambient light ("u_LightData", white unless the map sets its own), so a sprite under no light of
// its own draws in its picture's colours whichever way it faces. The normal and the other
// inputs pass through for the effects that share the vertex layout.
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
    outColor = vec4(texel.rgb * u_LightData.rgb, texel.a);
}
