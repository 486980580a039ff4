#vertex World
#fragment RadialBlur
