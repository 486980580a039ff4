#version 450
// The depth pre-pass: only depth matters; texels below half coverage write no depth.
in vec4 vColor;
in vec4 vUv;
in vec3 vNormal;
in vec4 vCentre;
in vec3 vVector;
layout(binding = 0) uniform sampler2D Texture;
layout(location = 0) out vec4 outColor;

void main()
{
    float alpha = texture(Texture, vUv.xy).a * vColor.a;
    if (alpha < 0.5)
        discard;
    outColor = vec4(0.0);
}
