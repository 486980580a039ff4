#vertex Sprite
#fragment AlphaMask
