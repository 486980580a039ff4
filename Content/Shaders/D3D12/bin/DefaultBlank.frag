#version 450
// Untextured geometry: the vertex colour alone.
in vec4 vColor;
in vec4 vUv;
in vec3 vNormal;
in vec4 vCentre;
in vec3 vVector;
layout(location = 0) out vec4 outColor;

void main()
{
    outColor = vColor;
}
