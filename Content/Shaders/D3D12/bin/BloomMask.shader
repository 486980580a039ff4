#vertex Sprite
#fragment BloomMask
