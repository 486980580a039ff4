#vertex Sprite
#fragment Shroud
