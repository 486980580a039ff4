#vertex World
#fragment YUVAAddColor
