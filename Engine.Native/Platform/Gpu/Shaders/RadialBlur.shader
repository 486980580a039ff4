#vertex Sprite
#fragment RadialBlur
