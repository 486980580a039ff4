#vertex World
#fragment Lighting3DAlpha
