#version 450
// The plain textured sprite: the texture times the vertex colour (premultiplied alpha).
in vec4 vColor;
in vec4 vUv;
in vec3 vNormal;
in vec4 vCentre;
in vec3 vVector;
layout(binding = 0) uniform sampler2D Texture;
layout(location = 0) out vec4 outColor;

void main()
{
    outColor = texture(Texture, vUv.xy) * vColor;
}
