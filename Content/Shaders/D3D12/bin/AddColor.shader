#vertex World
#fragment AddColor
