#vertex Sprite
#fragment BloomCombine
