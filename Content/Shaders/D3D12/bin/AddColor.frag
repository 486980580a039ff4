#version 450
// A sprite with a colour added: the shader vector (the drawable's added colour, r g b)
// is added where the texture covers.
in vec4 vColor;
in vec4 vUv;
in vec3 vNormal;
in vec4 vCentre;
in vec3 vVector;
layout(binding = 0) uniform sampler2D Texture;
layout(location = 0) out vec4 outColor;

void main()
{
    vec4 texel = texture(Texture, vUv.xy) * vColor;
    outColor = vec4(texel.rgb + vVector * texel.a, texel.a);
}
