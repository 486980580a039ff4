#vertex World
#fragment Lighting3DFast
