#vertex Sprite
#fragment GaussianBlur
